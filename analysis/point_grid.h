#pragma once

#include <vector>

namespace kalvestro {

// The inputs of a table or a chart: every value of each, in the order given. A row or a curve is
// computed for every combination a command takes.
struct PointGrid {
  std::vector<double> pfas;   // p(FA) %
  std::vector<double> bws;    // Hz
  std::vector<double> rcs;    // s
  std::vector<double> snrDb;  // Si/Ni dB
  std::vector<double> pds;    // p(Riv.) % wanted
  // Detection indices given directly, instead of bws, rcs and snrDb.
  std::vector<double> ds;
};

// True when the detection indices are given directly.
inline bool ByIndex(const PointGrid& points) {
  return !points.ds.empty();
}

}  // namespace kalvestro
