#include "chart/chart_layout.h"

#include <gtest/gtest.h>

namespace kalvestro {
namespace {

// A fixed font: every character as wide as the font's pixels, lines 5 pixels taller than them,
// the lines a pixel closer than their height (as Qt's fonts here have them).
TextMeasuring FixedMeasures() {
  return {[](const ChartFont& font) {
            return FontMeasures{font.pixels + 5.0, font.pixels + 0.0, -1, font.pixels + 0.0};
          },
          [](const ChartFont& font, std::string_view text) {
            return static_cast<double>(font.pixels) * static_cast<double>(text.size());
          }};
}

ChartPicture PictureOf(int width, int height, std::string title) {
  ChartPicture picture;
  picture.width = width;
  picture.height = height;
  picture.title = std::move(title);
  picture.solidMeans = "s";
  picture.dashedMeans = "d";
  picture.x = {"x", 0, 10, {{0, "0"}, {0.1, "1"}, {5, "5"}, {10, "10"}}};
  picture.y = {"y", 0, 100, {{0, "0"}, {50, "50"}, {100, "100"}}};
  picture.legend = {{"e1", 0}, {"e2", 1}, {"e3", 2}};
  return picture;
}

void ExpectBox(const ChartBox& box, double left, double top, double width, double height) {
  EXPECT_DOUBLE_EQ(box.left, left);
  EXPECT_DOUBLE_EQ(box.top, top);
  EXPECT_DOUBLE_EQ(box.width, width);
  EXPECT_DOUBLE_EQ(box.height, height);
}

// At the default size the fonts are 15 and 20 pixels; each place below worked out by hand from
// the fixed measures: a margin of a line (20), the plot between the widest labels, the legend's
// three entries (190 pixels each) in three columns below the note's one row.
TEST(ChartLayoutTest, PlacesEachPartAsWorkedOutByHand) {
  const ChartLayout layout = LayOut(PictureOf(1200, 800, "aaaa bbbb"), FixedMeasures());
  EXPECT_EQ(layout.text.pixels, 15);
  EXPECT_EQ(layout.title.pixels, 20);
  EXPECT_TRUE(layout.title.bold);
  EXPECT_DOUBLE_EQ(layout.lineWidth, 2.5);
  ASSERT_EQ(layout.titleLines.size(), 1u);
  EXPECT_EQ(layout.titleLines[0].text, "aaaa bbbb");
  ExpectBox(layout.titleLines[0].box, 20, 20, 1160, 25);
  // Left: margin, the y title's 1.4 lines, "100", a line; right: half of "10" in from the margin.
  // Top: below the title; bottom: 3 1/3 lines above the legend (52 high).
  ExpectBox(layout.plot, 113, 65, 1052, 728 - 20 - 20 * (1.0 / 3 + 2.5) - 65);
  ASSERT_EQ(layout.xTicks.size(), 4u);
  // "1" stands too close to "0" and is left out; its tick is not.
  EXPECT_TRUE(layout.xTicks[0].labelled);
  EXPECT_FALSE(layout.xTicks[1].labelled);
  EXPECT_TRUE(layout.xTicks[2].labelled);
  EXPECT_TRUE(layout.xTicks[3].labelled);
  EXPECT_DOUBLE_EQ(layout.xTicks[2].at, 113 + 1052 / 2.0);
  ExpectBox(layout.xTicks[3].label.box, 1165 - 15, layout.plot.Bottom() + 20 / 3.0, 30, 20);
  EXPECT_DOUBLE_EQ(layout.yTicks[1].at, layout.plot.Bottom() - layout.plot.height / 2);
  EXPECT_EQ(layout.yTicks[2].label.align, TextAlign::Right);

  // The note's dashed block first, then the solid one, then the entries.
  ASSERT_EQ(layout.legend.size(), 5u);
  EXPECT_TRUE(layout.legend[0].note);
  EXPECT_EQ(layout.legend[0].lines[0].text, "d");
  EXPECT_EQ(layout.legend[1].lines[0].text, "s");
  const LegendBlock& second = layout.legend[3];
  EXPECT_EQ(second.colour, 1u);
  ASSERT_EQ(second.strokes.size(), 2u);
  // Strokes 40 long (30 beside 15-pixel text, scaled to the 20 of a line), the dashed a quarter
  // of one after the solid; the text after both and a half.
  EXPECT_DOUBLE_EQ(second.strokes[0].x, 210);
  EXPECT_DOUBLE_EQ(second.strokes[0].toX, 250);
  EXPECT_DOUBLE_EQ(second.strokes[1].x, 260);
  EXPECT_TRUE(second.strokes[1].dashed);
  EXPECT_DOUBLE_EQ(second.strokes[0].y, 728 + 29 + 10);
  ExpectBox(second.lines[0].box, 310, 757, 90, 20);
  EXPECT_TRUE(layout.fits);
}

// A title breaks at its spaces where a line would be too wide and at its line breaks; each line a
// box of the title's width, the next a line's height and the (negative) leading below.
TEST(ChartLayoutTest, ATitleWrapsAtSpacesAndLineBreaks) {
  struct Case {
    const char* title;
    std::vector<std::string> lines;
  };
  // At 600 by 400 the title's font is 14 pixels: 40 characters to a line of 568.
  const Case cases[] = {
      {"aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd",
       {"aaaaaaaaaa bbbbbbbbbb cccccccccc", "dddddddddd"}},
      {"ab\ncd ef", {"ab", "cd ef"}},
      {"a  b", {"a  b"}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    const ChartLayout layout = LayOut(PictureOf(600, 400, c.title), FixedMeasures());
    ASSERT_EQ(layout.titleLines.size(), c.lines.size()) << c.title;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(layout.titleLines[i].text, c.lines[i]) << c.title;
      ExpectBox(layout.titleLines[i].box, 16, 16 + 18.0 * static_cast<double>(i), 568, 19);
    }
    EXPECT_TRUE(layout.fits) << c.title;
  }
}

// What does not fit: a word wider than the picture, a legend that leaves no plot, a plot too
// narrow for its axis's title.
TEST(ChartLayoutTest, SaysWhereTextOrPlotHasNoRoom) {
  EXPECT_FALSE(LayOut(PictureOf(600, 400, std::string(41, 'w')), FixedMeasures()).fits);
  EXPECT_TRUE(LayOut(PictureOf(600, 400, std::string(40, 'w')), FixedMeasures()).fits);
  ChartPicture crowded = PictureOf(300, 300, "t");
  crowded.legend.assign(12, {"a long label", 0});
  EXPECT_FALSE(LayOut(crowded, FixedMeasures()).fits);
  crowded.legend.resize(1);
  EXPECT_TRUE(LayOut(crowded, FixedMeasures()).fits);
  crowded.x.title = std::string(30, 'x');
  EXPECT_FALSE(LayOut(crowded, FixedMeasures()).fits);
}

}  // namespace
}  // namespace kalvestro
