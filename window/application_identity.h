#pragma once

#include <QIcon>

namespace kalvestro {

// The name of the desktop entry and the icon: the Wayland app_id, and what docks match the running
// window with.
inline constexpr const char* kApplicationId = "org.kalvestro.Kalvestro";

// The installed application icon of the icon theme, or where none is installed the submarine the
// program draws.
QIcon ApplicationIcon();

}  // namespace kalvestro
