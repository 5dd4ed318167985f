/*
 * Runs the accuracy measurements in one pass and gathers the raw numbers in a single struct. The
 * thresholds of the fine p(FA) grid are measured once, then feed both their summary and the list
 * of distinct q that is searched over the fine d grid. The no-signal point borrows its q from the
 * first detection entry, so it has to follow the loop that fills those entries.
 */
#include "analysis/accuracy_study.h"

#include "analysis/accuracy_grids.h"
#include "arith/detection_terms.h"

namespace kalvestro {

namespace {

// Wraps the p(FA) in a one-element array, so its q comes by the same path as the table rows.
double ThresholdOf(double pfa) {
  const double pfas[] = {pfa};
  return MeasureThresholds(pfas).front().q;
}

}  // namespace

AccuracyStudy StudyAccuracy() {
  AccuracyStudy m{};
  m.thresholdRows = MeasureThresholds(kThresholdTablePfas);
  const std::vector<double> finePfas = FinePfaGrid();
  m.finePfas = finePfas.size();
  const std::vector<ThresholdAccuracy> fine = MeasureThresholds(finePfas);
  m.thresholds = SummariseThresholds(fine);

  m.askedRows = MeasureAsked(kAskedTablePfas, kAskedTableIndices);
  const double examplePfa[] = {kAskedExamplePfa};
  const double exampleIndex[] = {kAskedExampleIndex};
  m.askedExample = MeasureAsked(examplePfa, exampleIndex).front();
  m.asked = SummariseAsked(finePfas, CoarseIndexGrid());

  const std::vector<double> fineIndices = FineIndexGrid();
  for (double pfa : kDetectionPfas) {
    const double q = ThresholdOf(pfa);
    m.detection.push_back(
        {pfa, q, MeasureAtQ(q, kDetectionTableIndices), SummariseAtQ(q, fineIndices)});
  }
  const double noSignal[] = {kLowestD};
  m.noSignal = MeasureAtQ(m.detection.front().q, noSignal).front();
  const std::vector<double> qs = DistinctThresholds(fine);
  m.distinctQs = qs.size();
  m.largestErrorAtQs = LargestErrorAtQs(qs, fineIndices);

  // Pairs every p(FA) with every wanted p(Riv.): 3 x 3 = 9 rows, p(FA) varying slowest.
  for (double pfa : kDetectionPfas) {
    for (double pd : kRequirementPds) {
      m.requirements.push_back(MeasureRequirement(pfa, pd, kRequirementBw, kRequirementRc));
    }
  }
  return m;
}

}  // namespace kalvestro
