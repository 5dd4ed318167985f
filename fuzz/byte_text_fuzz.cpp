#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/byte_text.h"

// Whatever the bytes, Printable is one line a terminal only shows: no control character, DEL or
// C1 control, nothing but valid UTF-8, and the bytes back again from the escapes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string shown = kalvestro::Printable(bytes);
  for (std::size_t i = 0; i < shown.size();) {
    const std::size_t length = kalvestro::Utf8SequenceAt(shown, i);
    const auto byte = static_cast<unsigned char>(shown[i]);
    const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(shown[i + 1]) < 0xA0;
    if (length == 0 || i + length > shown.size() || byte < 0x20 || byte == 0x7F || c1) {
      std::abort();
    }
    i += length;
  }
  // Unescaped, the text is the bytes: \\ is a backslash, \n a newline, \xHH the byte HH.
  std::string back;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '\\') {
      back += shown[i];
    } else if (shown[i + 1] == '\\' || shown[i + 1] == 'n') {
      back += shown[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      back += static_cast<char>(std::stoi(shown.substr(i + 2, 2), nullptr, 16));
      i += 3;
    }
  }
  if (back != bytes) {
    std::abort();
  }
  return 0;
}
