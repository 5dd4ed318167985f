/*
 * Builds two JSON texts for a chart: the picture in its axes' own units, and its layout, with the
 * curves placed on the plot. The helpers append to one string passed by reference, so they must be
 * called in the order the text reads; the two functions at the end write the keys between those
 * calls. Arrays put the comma before an element instead of after it, so an empty array or a last
 * element needs no special care. LayoutJson needs a layout made from the same picture, since it
 * combines the plot of one with the axes and points of the other.
 */
#include "web/picture_json.h"

#include "text/json_string.h"
#include "text/number_text.h"

namespace kalvestro {

namespace {

void Number(std::string& out, double value) {
  // The buffer is declared here so that it outlives the view, which may point into it. JSON has no
  // word for NaN, so a value that gets no text is written as null.
  FullTextBuffer digits;
  const std::string_view text = FullTextIn(digits, value);
  out += text.empty() ? "null" : text;
}

void Axis(std::string& out, const ChartAxis& axis) {
  out += "{\"title\":";
  out += JsonString(axis.title);
  out += ",\"from\":";
  Number(out, axis.from);
  out += ",\"to\":";
  Number(out, axis.to);
  out += ",\"ticks\":[";
  // A tick is a pair of position and label, not an object: one at 2 labelled "2" becomes [2,"2"].
  for (std::size_t i = 0; i < axis.ticks.size(); ++i) {
    out += i == 0 ? "[" : ",[";
    Number(out, axis.ticks[i].position);
    out += ',';
    out += JsonString(axis.ticks[i].label);
    out += ']';
  }
  out += "]}";
}

void Line(std::string& out, const ChartLine& line) {
  out += "{\"colour\":" + std::to_string(line.colour) +
         ",\"dashed\":" + (line.dashed ? "true" : "false") + ",\"points\":[";
  // The points are flattened into a single array that a reader takes two at a time: (1,2) and
  // (3,4) become 1,2,3,4. A missing y still fills its place as null, which keeps the later pairs
  // in step.
  for (std::size_t i = 0; i < line.points.size(); ++i) {
    out += i == 0 ? "" : ",";
    Number(out, line.points[i].x);
    out += ',';
    Number(out, line.points[i].y);
  }
  out += "]}";
}

void Box(std::string& out, const ChartBox& box) {
  out += '[';
  for (const double side : {box.left, box.top, box.width, box.height}) {
    // The last character written tells whether this is the first side: it is an opening bracket
    // only straight after the array was opened, since a number or null never ends in one. The
    // helpers below use the same test, so nothing, not even a space, may be written between the
    // bracket and the loop.
    out += out.back() == '[' ? "" : ",";
    Number(out, side);
  }
  out += ']';
}

const char* AlignName(TextAlign align) {
  switch (align) {
    case TextAlign::Left:
      return "left";
    case TextAlign::Centre:
      return "centre";
    case TextAlign::Right:
      // Right leaves the switch for the return at the end, which also gives any value outside the
      // enum an answer.
      break;
  }
  return "right";
}

void LaidText(std::string& out, const ChartText& text) {
  out += "{\"text\":";
  out += JsonString(text.text);
  out += ",\"box\":";
  Box(out, text.box);
  out += ",\"align\":\"" + std::string(AlignName(text.align)) + "\"}";
}

void LaidTexts(std::string& out, const std::vector<ChartText>& texts) {
  out += '[';
  for (const ChartText& text : texts) {
    out += out.back() == '[' ? "" : ",";
    LaidText(out, text);
  }
  out += ']';
}

// The measures are those the layout holds for this font, passed in beside it; only the height and
// the ascent are written.
void Font(std::string& out, const ChartFont& font, const FontMeasures& measures) {
  out += "{\"pixels\":" + std::to_string(font.pixels) +
         ",\"bold\":" + (font.bold ? "true" : "false") + ",\"height\":";
  Number(out, measures.height);
  out += ",\"ascent\":";
  Number(out, measures.ascent);
  out += '}';
}

// A tick: where it stands, and its label where it has one.
void Ticks(std::string& out, const std::vector<ChartTickMark>& ticks) {
  out += '[';
  for (const ChartTickMark& tick : ticks) {
    out += out.back() == '[' ? "{\"at\":" : ",{\"at\":";
    Number(out, tick.at);
    // A tick without a label has no "label" key at all, so a reader must test for the key and not
    // for null or an empty text.
    if (tick.labelled) {
      out += ",\"label\":";
      LaidText(out, tick.label);
    }
    out += '}';
  }
  out += ']';
}

void Legend(std::string& out, const std::vector<LegendBlock>& legend) {
  out += '[';
  for (const LegendBlock& block : legend) {
    out += out.back() == '[' ? "" : ",";
    // The literal is made a std::string first because two C strings cannot be joined with +.
    out += std::string("{\"note\":") + (block.note ? "true" : "false") +
           ",\"colour\":" + std::to_string(block.colour) + ",\"strokes\":[";
    // The bracket test works inside a block too, because the text just before this loop ends with
    // the bracket that opens the strokes.
    for (const LegendStroke& stroke : block.strokes) {
      out += out.back() == '[' ? "{\"x\":" : ",{\"x\":";
      Number(out, stroke.x);
      out += ",\"toX\":";
      Number(out, stroke.toX);
      out += ",\"y\":";
      Number(out, stroke.y);
      out += std::string(",\"dashed\":") + (stroke.dashed ? "true}" : "false}");
    }
    out += "],\"lines\":";
    LaidTexts(out, block.lines);
    out += '}';
  }
  out += ']';
}

// The curves, each point placed on the plot; a null y breaks the line.
void PlacedLines(std::string& out, const ChartLayout& layout, const ChartPicture& picture) {
  out += '[';
  for (const ChartLine& line : picture.lines) {
    out += out.back() == '[' ? "" : ",";
    out += "{\"colour\":" + std::to_string(line.colour) +
           ",\"dashed\":" + (line.dashed ? "true" : "false") + ",\"points\":[";
    for (const ChartPoint& point : line.points) {
      out += out.back() == '[' ? "" : ",";
      // Here the points are in the layout's coordinates, where PictureJson leaves them in axis
      // units. The flat x, y order is the same in both, so the two lists match point for point.
      Number(out, PlacedX(picture, layout.plot, point.x));
      out += ',';
      Number(out, PlacedY(picture, layout.plot, point.y));
    }
    out += "]}";
  }
  out += ']';
}

}  // namespace

std::string PictureJson(const ChartPicture& picture) {
  // Sizes and colours are integers and go through std::to_string; a colour is therefore a plain
  // decimal number that the reader must take apart itself.
  std::string out = "{\"width\":" + std::to_string(picture.width) +
                    ",\"height\":" + std::to_string(picture.height) + ",\"title\":";
  out += JsonString(picture.title);
  out += ",\"solidMeans\":";
  out += JsonString(picture.solidMeans);
  out += ",\"dashedMeans\":";
  out += JsonString(picture.dashedMeans);
  out += ",\"x\":";
  Axis(out, picture.x);
  out += ",\"y\":";
  Axis(out, picture.y);
  out += ",\"lines\":[";
  for (std::size_t i = 0; i < picture.lines.size(); ++i) {
    out += i == 0 ? "" : ",";
    Line(out, picture.lines[i]);
  }
  out += "],\"legend\":[";
  for (std::size_t i = 0; i < picture.legend.size(); ++i) {
    out += i == 0 ? "{\"label\":" : ",{\"label\":";
    out += JsonString(picture.legend[i].label);
    out += ",\"colour\":" + std::to_string(picture.legend[i].colour) + "}";
  }
  out += "]}";
  return out;
}

std::string LayoutJson(const ChartLayout& layout, const ChartPicture& picture) {
  std::string out = "{\"text\":";
  Font(out, layout.text, layout.textMeasures);
  out += ",\"title\":";
  Font(out, layout.title, layout.titleMeasures);
  out += ",\"lineWidth\":";
  Number(out, layout.lineWidth);
  out += ",\"dash\":[";
  Number(out, kChartDash[0]);
  out += ',';
  Number(out, kChartDash[1]);
  out += "],\"tickLength\":";
  Number(out, layout.tickLength);
  out += ",\"ink\":" + std::to_string(kChartInk) + ",\"grid\":" + std::to_string(kChartGrid) +
         ",\"noteInk\":" + std::to_string(kChartNoteInk) + ",\"titleLines\":";
  LaidTexts(out, layout.titleLines);
  out += ",\"plot\":";
  Box(out, layout.plot);
  out += ",\"xTicks\":";
  Ticks(out, layout.xTicks);
  out += ",\"yTicks\":";
  Ticks(out, layout.yTicks);
  out += ",\"xTitle\":";
  LaidText(out, layout.xTitle);
  out += ",\"yTitle\":";
  LaidText(out, layout.yTitle);
  // The turning point of the y title is written as a pair, x before y, apart from the title's own
  // box.
  out += ",\"yTitleTurn\":[";
  Number(out, layout.yTitleTurnX);
  out += ',';
  Number(out, layout.yTitleTurnY);
  out += "],\"legend\":";
  Legend(out, layout.legend);
  out += ",\"lines\":";
  PlacedLines(out, layout, picture);
  out += '}';
  return out;
}

}  // namespace kalvestro
