#pragma once

namespace kalvestro {

// The threshold SearchThreshold finds for pfa, or NaN when it refuses pfa.
double WindowThreshold(double pfa);

}  // namespace kalvestro
