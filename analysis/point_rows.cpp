#include "analysis/point_rows.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "analysis/detection_curve.h"
#include "analysis/detection_indices.h"
#include "analysis/partial_sums.h"
#include "arith/outcomes.h"
#include "arith/threshold.h"

namespace kalvestro {

namespace {

// Rows computed and handed on at a time: enough for one sweep to serve many, few enough to stay
// small.
constexpr std::size_t kBlockRows = 16384;

// Fills p(Riv.) and the exact p(D) of rows whose d are set, at one p(FA).
void Detect(std::span<SweepRow> rows, std::vector<double>& indices) {
  indices.clear();
  for (const SweepRow& row : rows) {
    indices.push_back(ValueOrNaN(row.d));
  }
  const DetectionCurve curve = DetectionAlong({rows.front().q, rows.front().qExact}, indices);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].pRiv = curve.pRiv[i];
    rows[i].pExact = curve.pExact[i];
  }
}

// DetectionIndex's answer from its value: Skipped (with 0) exactly where DetectionIndices gives
// NaN.
Calculation IndexOf(double d) {
  return std::isnan(d) ? Calculation{CalcOutcome::Skipped, 0.0}
                       : Calculation{CalcOutcome::Computed, d};
}

// Calls each(first, count) over [0, size) in blocks.
template <typename Each>
void InBlocks(std::size_t size, Each each) {
  for (std::size_t first = 0; first < size; first += kBlockRows) {
    each(first, std::min(kBlockRows, size - first));
  }
}

}  // namespace

void SweepRows(const PointGrid& points, const std::function<void(std::span<const SweepRow>)>& block,
               SweepProbabilities probabilities) {
  std::vector<SweepRow> rows;
  std::vector<double> indices;
  std::vector<double> computed;
  for (double pfa : points.pfas) {
    // Each p(FA) is searched once, for all its rows.
    const Thresholds q = ThresholdsFor(pfa);
    const Calculation left{CalcOutcome::Skipped, 0};
    const SweepRow base{pfa, q.window, q.exact, kNaN, kNaN, kNaN, left, left, kNaN};
    const auto emit = [&] {
      if (probabilities == SweepProbabilities::Computed) {
        Detect(rows, indices);
      }
      block(rows);
    };
    if (ByIndex(points)) {
      InBlocks(points.ds.size(), [&](std::size_t first, std::size_t count) {
        rows.assign(count, base);
        for (std::size_t i = 0; i < count; ++i) {
          rows[i].d = {CalcOutcome::Computed, points.ds[first + i]};
        }
        emit();
      });
      continue;
    }
    for (double bw : points.bws) {
      for (double rc : points.rcs) {
        InBlocks(points.snrDb.size(), [&](std::size_t first, std::size_t count) {
          rows.assign(count, base);
          const std::span<const double> snrDb(points.snrDb.data() + first, count);
          computed.resize(count);
          DetectionIndices(std::span(&bw, 1), std::span(&rc, 1), snrDb, computed);
          for (std::size_t i = 0; i < count; ++i) {
            SweepRow& row = rows[i];
            row.bw = bw;
            row.rc = rc;
            row.snrDb = snrDb[i];
            row.d = IndexOf(computed[i]);
          }
          emit();
        });
      }
    }
  }
}

namespace {

RequiredReason WindowReason(const Requirement& found) {
  if (found.snr.outcome == CalcOutcome::Computed) {
    return ReachedAtLowestSnr(found.snr) ? RequiredReason::AnyGridSnr : RequiredReason::None;
  }
  if (!(found.pd > found.pRivNoSignal.value)) {
    return RequiredReason::NoSignalNeeded;
  }
  if (found.pd > found.pRivLargestD.value) {
    return RequiredReason::NeedsLargerD;
  }
  return RequiredReason::NotReachable;
}

RequiredReason ExactReason(const Requirement& found) {
  if (!std::isnan(found.snrDbExact)) {
    return RequiredReason::None;
  }
  if (!(found.pd > found.pfa)) {
    return RequiredReason::NoSignalNeeded;
  }
  // Only 100 % itself is out of the exact theory's reach; the window may pass it.
  return found.snr.outcome == CalcOutcome::Computed ? RequiredReason::OnlyPast100
                                                    : RequiredReason::NotReachable;
}

}  // namespace

RequiredRow RequiredRowOf(Requirement found) {
  RequiredRow row{found, WindowReason(found), ExactReason(found)};
  if (row.window == RequiredReason::AnyGridSnr) {
    // The grid's lowest Si/Ni is no answer: every Si/Ni there is would do.
    row.found.snr.outcome = CalcOutcome::Skipped;
    row.found.d = row.found.pRiv = {CalcOutcome::Skipped, 0};
  }
  return row;
}

void RequiredRows(const PointGrid& points,
                  const std::function<void(std::span<const RequiredRow>)>& block) {
  const std::vector<double> thresholds = SearchThresholds(points.pfas);
  // What the Si/Ni grid needs of each BW and RC, worked out once for every p(FA) and p(Riv.).
  std::vector<SnrGrid> grids;
  grids.reserve(points.bws.size() * points.rcs.size());
  for (double bw : points.bws) {
    for (double rc : points.rcs) {
      grids.push_back(SnrGridOf(bw, rc));
    }
  }
  std::vector<RequiredRow> rows;
  rows.reserve(kBlockRows);
  for (std::size_t p = 0; p < points.pfas.size(); ++p) {
    for (double pd : points.pds) {
      for (const SnrGrid& grid : grids) {
        rows.push_back(RequiredRowOf(FindRequirementAt(points.pfas[p], thresholds[p], pd, grid)));
        if (rows.size() == kBlockRows) {
          block(rows);
          rows.clear();
        }
      }
    }
  }
  if (!rows.empty()) {
    block(rows);
  }
}

}  // namespace kalvestro
