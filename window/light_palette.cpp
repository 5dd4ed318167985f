/*
 * Builds a palette from a fixed table of colours, one row for each role, and writes each row into
 * the active, inactive and disabled groups, so that no listed role is left to the desktop's theme.
 */
#include "window/light_palette.h"

#include <array>

namespace kalvestro {
namespace {

// One role's colour while the window is active or inactive, and while a control is disabled.
struct RoleColours {
  QPalette::ColorRole role;
  QRgb normal;
  QRgb disabled;
};

// A role missing here would stay unset in the palette, and a widget given it would take that
// colour from its parent or the application.
constexpr std::array kLightColours{
    RoleColours{QPalette::WindowText, 0xff000000, 0xffbebebe},
    RoleColours{QPalette::Button, 0xffefefef, 0xffefefef},
    RoleColours{QPalette::Light, 0xffffffff, 0xffffffff},
    RoleColours{QPalette::Midlight, 0xffcacaca, 0xffcacaca},
    RoleColours{QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
    RoleColours{QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
    RoleColours{QPalette::Text, 0xff000000, 0xffbebebe},
    RoleColours{QPalette::BrightText, 0xffffffff, 0xffffffff},
    RoleColours{QPalette::ButtonText, 0xff000000, 0xffbebebe},
    RoleColours{QPalette::Base, 0xffffffff, 0xffefefef},
    RoleColours{QPalette::Window, 0xffefefef, 0xffefefef},
    RoleColours{QPalette::Shadow, 0xff767676, 0xffb1b1b1},
    RoleColours{QPalette::Highlight, 0xff308cc6, 0xff919191},
    RoleColours{QPalette::HighlightedText, 0xffffffff, 0xffffffff},
    RoleColours{QPalette::Link, 0xff0000ff, 0xff0000ff},
    RoleColours{QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
    RoleColours{QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
    RoleColours{QPalette::NoRole, 0xff000000, 0xff000000},
    RoleColours{QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
    RoleColours{QPalette::ToolTipText, 0xff000000, 0xff000000},
    RoleColours{QPalette::PlaceholderText, 0x80000000, 0x80000000},
};

}  // namespace

QPalette LightPalette() {
  QPalette palette;
  for (const RoleColours& colours : kLightColours) {
    // fromRgba keeps the alpha, 128 of 255 in PlaceholderText's 0x80000000; QColor's constructor
    // from a QRgb ignores it and would make that black opaque.
    const QColor normal = QColor::fromRgba(colours.normal);
    palette.setColor(QPalette::Active, colours.role, normal);
    // The same colour as Active, so a selection stays 0xff308cc6 when the window loses focus.
    palette.setColor(QPalette::Inactive, colours.role, normal);
    palette.setColor(QPalette::Disabled, colours.role, QColor::fromRgba(colours.disabled));
  }
  return palette;
}

}  // namespace kalvestro
