#include "web/picture_json.h"

#include "text/json_string.h"
#include "text/number_text.h"

namespace kalvestro {

namespace {

void Number(std::string& out, double value) {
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
  for (std::size_t i = 0; i < line.points.size(); ++i) {
    out += i == 0 ? "" : ",";
    Number(out, line.points[i].x);
    out += ',';
    Number(out, line.points[i].y);
  }
  out += "]}";
}

}  // namespace

std::string PictureJson(const ChartPicture& picture) {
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

}  // namespace kalvestro
