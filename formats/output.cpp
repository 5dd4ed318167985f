/*
 * Moves buffered output on to a stream or a string. Append fills the buffer, Drain empties it, and
 * Finish must come last, since the destructor writes nothing.
 */
#include "formats/output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kalvestro {

Output::Output(std::FILE* stream) : stream_(stream), buffer_(new char[kBufferSize]) {}

Output::Output(std::string& text) : text_(&text), buffer_(new char[kBufferSize]) {}

// Only the first failure's errno is kept; later calls may change it.
void Output::Fail() {
  if (!failed_) {
    error_ = errno;
  }
  failed_ = true;
}

void Output::Drain() {
  if (text_ != nullptr) {
    text_->append(buffer_.get(), used_);
  } else if (!failed_ && std::fwrite(buffer_.get(), 1, used_, stream_) != used_) {
    Fail();
  }
  // Reset even after a failure, so that AppendInParts finds room and its loop ends.
  used_ = 0;
}

void Output::AppendInParts(std::string_view text) {
  while (!text.empty()) {
    if (used_ == kBufferSize) {
      Drain();
    }
    const std::size_t part = std::min(text.size(), kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, text.data(), part);
    used_ += part;
    text.remove_prefix(part);
  }
}

bool Output::Finish() {
  Drain();
  if (stream_ != nullptr && (std::fflush(stream_) != 0 || std::ferror(stream_))) {
    Fail();
  }
  return !failed_;
}

}  // namespace kalvestro
