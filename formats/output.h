#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace kalvestro {

// Where a command's output goes, through a buffer of a fixed size that is written out whenever it
// fills: a long table is never held whole. Writes to a stream are checked to the last byte.
class Output {
 public:
  explicit Output(std::FILE* stream);
  explicit Output(std::string& text);  // appends to text
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Inline: a table appends a few bytes at a time, millions of times.
  void Append(std::string_view text) {
    if (text.size() <= kBufferSize - used_) {
      std::memcpy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
      return;
    }
    AppendInParts(text);
  }
  void Append(char c) {
    if (used_ == kBufferSize) {
      Drain();
    }
    buffer_[used_++] = c;
  }

  // Writes what is buffered and flushes the stream; false when any byte could not be written.
  bool Finish();

  // The errno of the first write that failed; 0 where none did or the system gave no reason.
  int Error() const { return error_; }

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  void AppendInParts(std::string_view text);
  void Drain();
  void Fail();

  std::FILE* stream_ = nullptr;
  std::string* text_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace kalvestro
