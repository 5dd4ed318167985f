// Writes the window's layout as the page builds it: every control of the window's own table with
// its place and size in pixels, and the colours of the window's light look, as JSON.
#include <QColor>
#include <QPalette>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

#include "text/json_string.h"
#include "window/button_colours.h"
#include "window/control_table.h"
#include "window/decimal_point_hint.h"
#include "window/light_palette.h"
#include "window/units.h"

namespace kalvestro {
namespace {

// QColor's name is #rrggbb, without alpha. The result is already a JSON string, so callers add no
// quotes.
std::string Css(QRgb rgb) {
  return JsonString(QColor(rgb).name().toStdString());
}

// Css takes Qt's QRgb, red above green above blue, so colours from the control table have to be
// converted first.
std::string BgrCss(std::uint32_t bbggrr) {
  return Css(FromBgrColour(bbggrr));
}

// These names are part of the output's format: whatever reads the JSON tells the kinds apart by
// them. The switch has no default, which lets a compiler warn when a new kind is left out; the
// empty name after it is reached only by a value outside the cases.
const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
      return "label";
    case ControlKind::Entry:
      return "entry";
    case ControlKind::GraphicalButton:
      return "graphicalButton";
    case ControlKind::Button:
      return "button";
    case ControlKind::Rectangle:
      return "rectangle";
    case ControlKind::RoundedRectangle:
      return "roundedRectangle";
    case ControlKind::PictureBox:
      return "pictureBox";
    case ControlKind::Picture:
      return "picture";
  }
  return "";
}

// A null pointer becomes the bare word null, not a quoted one, so a reader can tell an absent text
// from an empty one.
std::string OrNull(const char* text) {
  return text == nullptr ? "null" : JsonString(text);
}

// Writes one object with no comma or line end after it, as the separators belong to the caller's
// loop. Places and sizes are converted from twips to pixels. A font size of zero or less takes the
// form's own, while a colour that is not set stays null and is left for the reader to settle.
void WriteControl(const ControlRow& row, std::ostream& out) {
  out << "{\"name\": " << JsonString(row.name) << ", \"kind\": " << JsonString(KindName(row.kind))
      << ", \"left\": " << TwipsToPixels(row.left) << ", \"top\": " << TwipsToPixels(row.top)
      << ", \"width\": " << TwipsToPixels(row.width)
      << ", \"height\": " << TwipsToPixels(row.height)
      << ", \"caption\": " << JsonString(row.caption)
      << ", \"fontPoints\": " << (row.fontPoints > 0 ? row.fontPoints : kFormFontPoints)
      << ", \"foreColour\": " << (row.foreColour ? BgrCss(*row.foreColour) : "null")
      << ", \"backColour\": " << (row.backColour ? BgrCss(*row.backColour) : "null")
      << ", \"lineWidth\": " << row.lineWidth
      << ", \"sizesToText\": " << (row.sizing == Sizing::ToText ? "true" : "false")
      << ", \"parent\": " << OrNull(row.parent) << ", \"focusOrder\": " << row.focusOrder
      << ", \"accessibleName\": " << OrNull(row.accessibleName) << "}";
}

void WritePalette(std::ostream& out) {
  const QPalette palette = LightPalette();
  // Only the Active group is read, so colours the palette holds for disabled or inactive widgets
  // do not reach the output.
  const auto colour = [&palette](QPalette::ColorRole role) {
    return Css(palette.color(QPalette::Active, role).rgb());
  };
  out << "{\"window\": " << colour(QPalette::Window)
      << ", \"windowText\": " << colour(QPalette::WindowText)
      << ", \"base\": " << colour(QPalette::Base) << ", \"text\": " << colour(QPalette::Text)
      << ", \"button\": " << colour(QPalette::Button)
      << ", \"buttonText\": " << colour(QPalette::ButtonText)
      << ", \"light\": " << colour(QPalette::Light)
      << ", \"midlight\": " << colour(QPalette::Midlight) << ", \"mid\": " << colour(QPalette::Mid)
      << ", \"dark\": " << colour(QPalette::Dark) << ", \"shadow\": " << colour(QPalette::Shadow)
      << ", \"highlight\": " << colour(QPalette::Highlight)
      << ", \"highlightedText\": " << colour(QPalette::HighlightedText)
      << ", \"toolTipBase\": " << colour(QPalette::ToolTipBase)
      << ", \"toolTipText\": " << colour(QPalette::ToolTipText) << "}";
}

// Each key is written just before the call that writes its value, so WritePalette and the loop
// over the controls must stay where they are for the JSON to hold together.
void WriteLayout(std::ostream& out) {
  out << "{\"form\": {\"name\": " << JsonString(kFormName)
      << ", \"caption\": " << JsonString(kFormCaption) << ", \"fontPoints\": " << kFormFontPoints
      << ", \"fontFamily\": " << JsonString(kFontFamily)
      << "},\n\"busyColour\": " << BgrCss(kBusyColour)
      << ", \"idleColour\": " << BgrCss(kIdleColour)
      << ",\n\"decimalPointHint\": " << JsonString(kDecimalPointHint) << ",\n\"palette\": ";
  WritePalette(out);
  out << ",\n\"controls\": [";
  // The first row follows a plain line break and later ones a comma, so the last row has no
  // trailing comma and an empty table still gives a valid array.
  const char* separator = "\n";
  for (const ControlRow& row : ControlTable()) {
    out << separator;
    WriteControl(row, out);
    separator = ",\n";
  }
  out << "\n]}\n";
}

}  // namespace
}  // namespace kalvestro

int main() {
  kalvestro::WriteLayout(std::cout);
  // A stream that failed at an earlier write stays failed, so testing it once after the flush
  // catches output cut short anywhere and turns it into exit status 1.
  return std::cout.flush() ? 0 : 1;
}
