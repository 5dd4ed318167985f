/*
 * Turns raw bytes into UTF-16 text and back without loss. TextOfBytes decodes valid UTF-8 and
 * shifts each other byte into the low surrogates; BytesOfText encodes the stretches between such
 * units as UTF-8 and turns the units back into bytes.
 */
#include "cli/argument_bytes.h"

#include "text/byte_text.h"

namespace kalvestro {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

}  // namespace

QString TextOfBytes(std::string_view bytes) {
  QString text;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = Utf8SequenceAt(bytes, i);
    if (length == 0) {
      text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i])));
      ++i;
      continue;
    }
    // Decoded here rather than by QString::fromUtf8 or fromUcs4, which drop a byte-order mark at
    // the start of what they are given.
    const char32_t character = CharacterAt(bytes, i, length);
    if (QChar::requiresSurrogates(character)) {
      text += QChar(QChar::highSurrogate(character));
      text += QChar(QChar::lowSurrogate(character));
    } else {
      text += QChar(static_cast<char16_t>(character));
    }
    i += length;
  }
  return text;
}

std::string BytesOfText(const QString& text) {
  std::string bytes;
  qsizetype start = 0;
  const auto flush = [&](qsizetype end) { bytes += text.mid(start, end - start).toStdString(); };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    const bool paired = i > 0 && text[i - 1].isHighSurrogate();
    // After a high surrogate, such a unit is half of a real character: U+1F4C8 is D83D DCC8, and
    // its DCC8 must stay text. Alone, DCE9 gives back the byte E9.
    if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF && !paired) {
      flush(i);
      bytes += static_cast<char>(unit - kEscapeBase);
      start = i + 1;
    }
  }
  flush(text.size());
  return bytes;
}

}  // namespace kalvestro
