#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "window/picture_drawing.h"

namespace kalvestro {

enum class ControlKind {
  Label,
  Entry,
  GraphicalButton,  // a button whose back colour shows
  Button,           // a button with the standard look
  Rectangle,
  RoundedRectangle,
  PictureBox,  // a bordered box that holds and clips other controls
  Picture,     // a bordered box showing an image
};

enum class Sizing { Fixed, ToText };

inline constexpr int kNoFocus = -1;

// One control of the window. Positions are relative to the parent (the window when none is
// named), in twips; colours are &H00BBGGRR&.
struct ControlRow {
  const char* name;
  ControlKind kind;
  int left;
  int top;
  int width;
  int height;
  const char* caption = "";
  double fontPoints = 0;                         // 0: the window's font
  std::optional<std::uint32_t> foreColour = {};  // text colour, or outline colour of a shape
  std::optional<std::uint32_t> backColour = {};
  int lineWidth = 1;  // outline width of a shape, in pixels
  Sizing sizing = Sizing::Fixed;
  const char* parent = nullptr;
  int focusOrder = kNoFocus;
  const char* accessibleName = nullptr;   // on a label: the caption a result display reads out
  const PictureDrawing* image = nullptr;  // what a Picture shows
};

std::span<const ControlRow> ControlTable();

// The window itself.
inline constexpr const char* kFormName = "Form1";
inline constexpr const char* kFormCaption = "Form1";
inline constexpr double kFormFontPoints = 12;
inline constexpr const char* kFontFamily = "MS Sans Serif";

}  // namespace kalvestro
