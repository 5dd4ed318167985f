#pragma once

#include <QColor>
#include <cstdint>

namespace kalvestro {

// Positions and sizes are kept in twips: 15 make one logical pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) {
  return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

// Colours are kept as written &H00BBGGRR&: red in the low byte.
constexpr QRgb FromBgrColour(std::uint32_t bbggrr) {
  return qRgb(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}

}  // namespace kalvestro
