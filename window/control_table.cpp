/*
 * Holds the layout of the window as constant data, so that a control is moved or recoloured here
 * and not in code. Form1::BuildControls reads the rows from first to last, and CreateControl turns
 * each into a widget, scales its position and size from twips to pixels, and sets its font,
 * colours and focus policy. A row that names a parent must stand after that parent's row, since
 * the parent is looked up among the widgets already made. Form1::FindControls later finds the
 * entries, buttons and result labels by name, so the names here and there must agree.
 */
#include "window/control_table.h"

#include <array>

#include "window/button_colours.h"
#include "window/submarine_drawing.h"

namespace kalvestro {
namespace {

using enum ControlKind;

// Red, green and blue are all 0x40, so the byte order makes no difference here. Rows without a
// foreColour differ by kind: a shape is drawn in black, while a label keeps the text colour of its
// palette.
constexpr std::uint32_t kDarkGrey = 0x00404040;
// Red sits in the lowest byte: 0x000000FF is blue 0x00, green 0x00, red 0xFF. Read in the usual
// RRGGBB order the same number would be blue, so the factory passes it through FromBgrColour
// before it makes a QColor.
constexpr std::uint32_t kRed = 0x000000FF;
// In pixels, unlike the twips of position and size: CreateControl hands lineWidth to ShapeOutline
// unscaled. The rounded frames use it, while the plain rectangles keep the default of 1.
constexpr int kFrameLine = 3;
// The box and the picture in it both take the focus, at 7 and 8, and neither has a caption, so a
// screen reader needs this name for each. The picture is 1575 twips high in a box of 1215, so the
// box cuts off its lowest 360 twips.
constexpr const char* kSubmarineName = "Sottomarino";

// One row a control, laid out by hand so that each reads as one line of the layout.
// clang-format off
constexpr std::array kControls = {
    ControlRow{.name = "Label21", .kind = Label, .left = 2880, .top = 480, .width = 11400,
               .height = 555, .caption = "    KALVESTRO:  p(Riv) = f [ BW; RC; S/N; p(FA) ]",
               .fontPoints = 24, .foreColour = kDarkGrey, .sizing = Sizing::ToText},
    ControlRow{.name = "Label4", .kind = Label, .left = 4080, .top = 1200, .width = 8055,
               .height = 855, .caption = "Processo valido per Si/Ni < -15 dB e d < 40",
               .fontPoints = 13.5},
    ControlRow{.name = "Shape4(2)", .kind = RoundedRectangle, .left = 360, .top = 2160,
               .width = 3915, .height = 4455, .foreColour = kDarkGrey, .lineWidth = kFrameLine},
    ControlRow{.name = "Shape4(0)", .kind = RoundedRectangle, .left = 4380, .top = 2160,
               .width = 3915, .height = 4455, .foreColour = kDarkGrey, .lineWidth = kFrameLine},
    ControlRow{.name = "Shape4(1)", .kind = RoundedRectangle, .left = 8400, .top = 2160,
               .width = 3915, .height = 4455, .foreColour = kDarkGrey, .lineWidth = kFrameLine},
    ControlRow{.name = "Label22(3)", .kind = Label, .left = 720, .top = 2310, .width = 1590,
               .height = 300, .caption = "Ingresso dati", .fontPoints = 12,
               .foreColour = kDarkGrey, .sizing = Sizing::ToText},
    ControlRow{.name = "Label22(0)", .kind = Label, .left = 4800, .top = 2280, .width = 2385,
               .height = 300, .caption = "Impostazione p(FA)", .fontPoints = 12,
               .foreColour = kDarkGrey, .sizing = Sizing::ToText},
    ControlRow{.name = "Label22(1)", .kind = Label, .left = 8760, .top = 2400, .width = 2370,
               .height = 300, .caption = "p(Riv.) di previsione", .fontPoints = 12,
               .foreColour = kDarkGrey, .sizing = Sizing::ToText},
    ControlRow{.name = "Command3", .kind = GraphicalButton, .left = 960, .top = 2760,
               .width = 1215, .height = 495, .caption = "calcolo var.  d ", .fontPoints = 8.25,
               .backColour = kIdleColour, .focusOrder = 1},
    ControlRow{.name = "Command1", .kind = GraphicalButton, .left = 6360, .top = 2760,
               .width = 1215, .height = 495, .caption = "calcolo var. ( q )", .fontPoints = 8.25,
               .backColour = kIdleColour, .focusOrder = 0},
    ControlRow{.name = "Command4", .kind = GraphicalButton, .left = 9360, .top = 2760,
               .width = 1215, .height = 495, .caption = "calcolo var. p(Riv.)",
               .fontPoints = 8.25, .backColour = kIdleColour, .focusOrder = 5},
    ControlRow{.name = "Text3", .kind = Entry, .left = 1140, .top = 3480, .width = 735,
               .height = 420, .fontPoints = 9.75, .focusOrder = 3,
               .accessibleName = "BW -banda Hz-"},
    ControlRow{.name = "Label5", .kind = Label, .left = 2280, .top = 3600, .width = 1575,
               .height = 240, .caption = "BW -banda Hz-", .fontPoints = 9.75,
               .sizing = Sizing::ToText},
    ControlRow{.name = "Text4", .kind = Entry, .left = 1140, .top = 4080, .width = 735,
               .height = 420, .fontPoints = 9.75, .focusOrder = 2, .accessibleName = "RC Sec."},
    ControlRow{.name = "Label6", .kind = Label, .left = 2280, .top = 4200, .width = 975,
               .height = 240, .caption = "RC   Sec.", .fontPoints = 9.75, .sizing = Sizing::ToText},
    ControlRow{.name = "Text6", .kind = Entry, .left = 1200, .top = 4680, .width = 735,
               .height = 480, .fontPoints = 9.75, .focusOrder = 6, .accessibleName = "Si/Ni dB"},
    ControlRow{.name = "Label17", .kind = Label, .left = 2160, .top = 4800, .width = 930,
               .height = 240, .caption = "Si/Ni dB ", .fontPoints = 9.75,
               .sizing = Sizing::ToText},
    ControlRow{.name = "Shape3", .kind = Rectangle, .left = 960, .top = 5400, .width = 2535,
               .height = 975},
    ControlRow{.name = "Label9", .kind = Label, .left = 1320, .top = 5520, .width = 1545,
               .height = 240, .caption = "calcolo del \"d\"", .fontPoints = 9.75,
               .sizing = Sizing::ToText},
    ControlRow{.name = "Label29", .kind = Label, .left = 1560, .top = 5940, .width = 330,
               .height = 360, .caption = "d =", .fontPoints = 9.75},
    ControlRow{.name = "Label20", .kind = Label, .left = 2520, .top = 5880, .width = 195,
               .height = 480, .fontPoints = 9.75, .sizing = Sizing::ToText,
               .accessibleName = "d ="},
    ControlRow{.name = "Label1", .kind = Label, .left = 4560, .top = 3600, .width = 1530,
               .height = 195, .caption = "p(FA) impostato %", .fontPoints = 8.25,
               .sizing = Sizing::ToText},
    ControlRow{.name = "Text1", .kind = Entry, .left = 6600, .top = 3480, .width = 735,
               .height = 375, .fontPoints = 9.75, .focusOrder = 4,
               .accessibleName = "p(FA) impostato %"},
    ControlRow{.name = "Label3", .kind = Label, .left = 5640, .top = 3960, .width = 2130,
               .height = 240, .caption = "  da  0.1 %    a   49 %", .fontPoints = 9.75,
               .sizing = Sizing::ToText},
    ControlRow{.name = "Shape1", .kind = Rectangle, .left = 5040, .top = 5400, .width = 2535,
               .height = 975},
    ControlRow{.name = "Label8", .kind = Label, .left = 5520, .top = 5520, .width = 1545,
               .height = 240, .caption = "calcolo del \"q\"", .fontPoints = 9.75,
               .sizing = Sizing::ToText},
    ControlRow{.name = "Label10", .kind = Label, .left = 5520, .top = 5880, .width = 375,
               .height = 255, .caption = "q =", .fontPoints = 9.75},
    ControlRow{.name = "Label11", .kind = Label, .left = 6360, .top = 5887, .width = 75,
               .height = 240, .fontPoints = 9.75, .sizing = Sizing::ToText,
               .accessibleName = "q ="},
    ControlRow{.name = "Command2", .kind = Button, .left = 11040, .top = 3720, .width = 1215,
               .height = 495, .caption = "Reset", .fontPoints = 8.25, .focusOrder = 9},
    ControlRow{.name = "Label2", .kind = Label, .left = 9000, .top = 4920, .width = 1995,
               .height = 300, .caption = "valido per d < 40", .fontPoints = 12, .foreColour = kRed,
               .sizing = Sizing::ToText},
    ControlRow{.name = "Shape2(1)", .kind = Rectangle, .left = 8880, .top = 5400, .width = 2535,
               .height = 975},
    ControlRow{.name = "Label12(1)", .kind = Label, .left = 9240, .top = 5520, .width = 1575,
               .height = 255, .caption = "dato calcolato", .fontPoints = 9.75},
    ControlRow{.name = "Label26", .kind = Label, .left = 9240, .top = 5880, .width = 885,
               .height = 240, .caption = "p(Riv.) =", .fontPoints = 9.75,
               .sizing = Sizing::ToText},
    ControlRow{.name = "Label27", .kind = Label, .left = 10200, .top = 5880, .width = 855,
               .height = 255, .fontPoints = 9.75, .accessibleName = "p(Riv.) ="},
    ControlRow{.name = "Picture1(0)", .kind = PictureBox, .left = 12960, .top = 8880,
               .width = 2175, .height = 1215, .fontPoints = 13.5, .focusOrder = 7,
               .accessibleName = kSubmarineName},
    ControlRow{.name = "Picture1(1)", .kind = Picture, .left = 0, .top = 0, .width = 2175,
               .height = 1575, .parent = "Picture1(0)", .focusOrder = 8,
               .accessibleName = kSubmarineName, .image = &kSubmarine},
    ControlRow{.name = "Label23", .kind = Label, .left = 11880, .top = 9840, .width = 975,
               .height = 255, .caption = "ZEK 2017", .fontPoints = 8.25},
};
// clang-format on

}  // namespace

// The order of the rows is not the tab order: BuildControls sorts by focusOrder, giving Command1
// (0), Command3 (1), Text4 (2), Text3 (3), Text1 (4), Command4 (5), Text6 (6), the submarine's box
// and picture (7, 8) and Command2 (9). A new stop needs a number of its own, because equal ones
// would be sorted by widget address and could change places from run to run. Shapes may stand
// anywhere among their siblings, as CreateControl lowers them beneath the rest.
std::span<const ControlRow> ControlTable() {
  // The span points into kControls without a copy. That array lasts as long as the program, so
  // callers may keep pointers to its rows. Its length is deduced, so a row can be added or removed
  // with no count to update.
  return kControls;
}

}  // namespace kalvestro
