#pragma once

#include <span>

namespace kalvestro::python {

// The module's functions at one point: the core's numbers, NaN where the window shows nothing.

// The q the window finds for pfa; NaN outside 0 < pfa <= the largest p(FA).
double Threshold(double pfa);
// The same for every point of q, pfa holding one value for all or one per point.
void Thresholds(std::span<const double> pfa, std::span<double> q);

// The tail the search compares at q; NaN for NaN, which a running sum would read as no bound.
double TailPercentAt(double q);

// The whole loop at once, in the CPU's widest lanes; bw holds one value for all or one per point
// (rc and snrDb one per point).
void DetectionIndicesOf(std::span<const double> bw, std::span<const double> rc,
                        std::span<const double> snrDb, std::span<double> d);

// The whole loop at once, in the CPU's widest lanes; q holds one value for all or one per point.
void DetectionPercentsOf(std::span<const double> q, std::span<const double> d, std::span<double> p);

// The Si/Ni kalvestro-table's required prints, NaN where it leaves it blank.
double RequiredSnrDbAt(double pfa, double pd, double bw, double rc);

// The exact theory's tail, threshold, p(D) and required Si/Ni at every point, in the CPU's widest
// lanes; q and pfa hold one value for all or one per point.
void ExactTailPercentsOf(std::span<const double> q, std::span<double> p);
void ExactThresholdsOf(std::span<const double> pfa, std::span<double> q);
void ExactDetectionPercentsOf(std::span<const double> q, std::span<const double> d,
                              std::span<double> p);

void ExactRequiredSnrDbsOf(std::span<const double> pfa, std::span<const double> pd,
                           std::span<const double> bw, std::span<const double> rc,
                           std::span<double> snrDb);

}  // namespace kalvestro::python
