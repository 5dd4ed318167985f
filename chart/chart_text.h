#pragma once

#include <string>
#include <string_view>

namespace kalvestro {

// Why a text of the user's (a chart's title) cannot stand in every chart file, or an empty text.
// An SVG is XML, which holds no control character but a line break and a tab, nor U+FFFE and
// U+FFFF; and a title is text, so it must be UTF-8.
std::string ChartTextFault(std::string_view bytes);

}  // namespace kalvestro
