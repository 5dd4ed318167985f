#pragma once

namespace kalvestro {

// The threshold search done the slow, obvious way: a fresh erf estimate at every candidate. Kept as
// the reference the fast search is checked and timed against; pfa is taken as already accepted.
double PlainSearchThreshold(double pfa);

}  // namespace kalvestro
