#pragma once

#include <cstdint>

class QPushButton;

namespace kalvestro {

// A calculation button's back colour is its state: red while a calculation is requested or
// running, green when idle. Its accessible description tells the same: "in calcolo" while red.
inline constexpr std::uint32_t kBusyColour = 0x000000FF;
inline constexpr std::uint32_t kIdleColour = 0x0000FF00;

void SetBackColour(QPushButton* button, std::uint32_t bbggrr);
// Has a screen reader speak the state the button shows: "in calcolo" while busy, nothing when idle.
void AnnounceState(QPushButton* button);
bool HasBackColour(const QPushButton* button, std::uint32_t bbggrr);

}  // namespace kalvestro
