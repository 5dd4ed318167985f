#pragma once

namespace kalvestro {

enum class Format { Text, Csv, Json, Markdown };

// Text and markdown are read by people: numbers as the window shows them. Csv and json are read by
// programs: every number in full.
inline bool ForPeople(Format format) {
  return format == Format::Text || format == Format::Markdown;
}

}  // namespace kalvestro
