#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kalvestro {

// Command-line arguments and file names are bytes, not always UTF-8; Qt's parser takes text. These
// carry the bytes through it whole.

// The bytes as text: UTF-8 read as such, each byte that is not part of valid UTF-8 kept as the
// lone surrogate U+DC80 + its value less 0x80, which no valid UTF-8 gives.
QString TextOfBytes(std::string_view bytes);

// The bytes that TextOfBytes read text from, exactly.
std::string BytesOfText(const QString& text);

}  // namespace kalvestro
