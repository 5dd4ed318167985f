#pragma once

#include <string_view>

namespace kalvestro {

// The digit-placeholder patterns of the three result displays.
inline constexpr std::string_view kThresholdPattern = "##.####";
inline constexpr std::string_view kIndexPattern = "####.##";
inline constexpr std::string_view kPercentPattern = "   ##.##";

}  // namespace kalvestro
