/*
 * Collects output in a 64 KiB buffer and hands it on, a block at a time, to a stream or a string.
 * Finish has to come after the last Append, since the tail stays in the buffer until then.
 */
#include "cli/output.h"

#include <cerrno>
#include <cstring>

namespace kalvestro {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}  // namespace

Output::Output(std::FILE* stream) : stream_(stream), buffer_(new char[kBufferSize]) {}

Output::Output(std::string& text) : text_(&text), buffer_(new char[kBufferSize]) {}

void Output::Fail() {
  // Later failures must not replace the first one's errno.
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
  // Emptied even after a failure, so Append always finds room and its loop ends.
  used_ = 0;
}

void Output::Append(std::string_view text) {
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

void Output::Append(char c) {
  if (used_ == kBufferSize) {
    Drain();
  }
  buffer_[used_++] = c;
}

bool Output::Finish() {
  Drain();
  if (stream_ != nullptr && (std::fflush(stream_) != 0 || std::ferror(stream_))) {
    Fail();
  }
  return !failed_;
}

}  // namespace kalvestro
