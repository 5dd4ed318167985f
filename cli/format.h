#pragma once

namespace kalvestro {

enum class Format { Text, Csv, Json, Markdown };

}  // namespace kalvestro
