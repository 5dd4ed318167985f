/*
 * Builds the JSON by appending to one string: PictureJson writes the outer object, and the helpers
 * each append one complete value at the string's end. The order of calls is therefore the order of
 * the output, and each list writes its comma before an element, except the first.
 */
#include "web/picture_json.h"

#include <cmath>
#include <cstdio>

#include "text/char_conversion.h"

namespace kalvestro {

namespace {

// Infinities become null as well as NaN, since JSON has no number for either.
void Number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[32];
  const auto result = ToChars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

// The texts are UTF-8 already; JSON needs only quotes, backslashes and control characters escaped.
void Text(std::string& out, const std::string& text) {
  out += '"';
  // Bytes of 0x80 and up are negative where char is signed; the cast to unsigned char keeps them
  // from passing for control characters.
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

// Each tick is a pair of position and label, such as [0.5,"50"].
void Axis(std::string& out, const ChartAxis& axis) {
  out += "{\"title\":";
  Text(out, axis.title);
  out += ",\"from\":";
  Number(out, axis.from);
  out += ",\"to\":";
  Number(out, axis.to);
  out += ",\"ticks\":[";
  for (std::size_t i = 0; i < axis.ticks.size(); ++i) {
    out += i == 0 ? "[" : ",[";
    Number(out, axis.ticks[i].position);
    out += ',';
    Text(out, axis.ticks[i].label);
    out += ']';
  }
  out += "]}";
}

// Points go into one flat list, x then y: (1, 2) and (3, 4) give [1,2,3,4]. A null keeps its
// place, so the pairs stay aligned across a break.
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
  Text(out, picture.title);
  out += ",\"solidMeans\":";
  Text(out, picture.solidMeans);
  out += ",\"dashedMeans\":";
  Text(out, picture.dashedMeans);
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
    Text(out, picture.legend[i].label);
    out += ",\"colour\":" + std::to_string(picture.legend[i].colour) + "}";
  }
  out += "]}";
  return out;
}

}  // namespace kalvestro
