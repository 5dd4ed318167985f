/*
 * Holds the help texts of the module's numeric functions as constant tables of string pieces, and
 * joins one table at a time into a numpy-style docstring. Compose puts the wording shared by the
 * functions between a table's own pieces, so a table holds just what differs from function to
 * function. The tables are plain pointers to literals, which live as long as the program, and
 * Compose only reads them. The texts quote computed results digit for digit, so a change in the
 * core's arithmetic makes them stale until they are edited too.
 */
#include "python/docstrings.h"

namespace kalvestro::python {

namespace {

// numpy's own words for the arguments every ufunc takes, as its functions' docstrings give them.
constexpr const char* kUfuncArguments =
    R"(out : ndarray, None, or tuple of ndarray and None, optional
    A location into which the result is stored. If provided, it must have a shape that the inputs
    broadcast to. If not provided or None, a freshly-allocated array is returned. A tuple
    (possible only as a keyword argument) must have length equal to the number of outputs.
where : array_like, optional
    This condition is broadcast over the input. At locations where the condition is True, the
    `out` array will be set to the ufunc result. Elsewhere, the `out` array will retain its
    original value. Note that if an uninitialized `out` array is created via the default
    ``out=None``, locations within it where the condition is False will remain uninitialized.
**kwargs
    For other keyword-only arguments, see the :ref:`ufunc docs <ufuncs.kwargs>`.
)";

// What every function returns, after what its result means.
constexpr const char* kResultKind =
    R"(    A float64 array of the shape the arguments broadcast to, or a float64 scalar when every
    argument is one: the core computes in float64 (``out=`` takes an array of another kind).
)";

}  // namespace

// Headings are added here with a blank line before each, which works because the pieces end with
// their own newline: a piece without one would run into the text after it. The pointers must not
// be null, since a std::string is built from them; a missing section is an empty string instead.
std::string Compose(const Docstring& docstring) {
  std::string text = docstring.summary;
  text += "\nParameters\n----------\n";
  text += docstring.parameters;
  // Follows the function's own parameters with no heading between, so that out, where and the
  // keyword arguments read as further entries of the same Parameters list.
  text += kUfuncArguments;
  text += "\nReturns\n-------\ny : ndarray or numpy.float64\n";
  text += docstring.returns;
  // Indented like the returns piece before it, so both form one description under the single entry
  // y.
  text += kResultKind;
  // Looks at the first character, not the pointer: an empty piece drops the heading as well, as
  // for kDetectionIndexDoc, where a heading with nothing under it would otherwise remain.
  if (*docstring.seeAlso != '\0') {
    text += "\nSee Also\n--------\n";
    text += docstring.seeAlso;
  }
  text += "\nExamples\n--------\n";
  text += docstring.examples;
  return text;
}

// The five pieces are positional and of one type, so two swapped ones would still compile and only
// show up in the help. In the example, 0.1 and 0.01 both give 3.01 because the tail at 3, about
// 0.135, is still above them; 50 gives nan because it exceeds 49.5.
const Docstring kThresholdDoc = {
    R"(The detection threshold q that the window finds for a false-alarm probability.

The first point of the grid 0, 0.01, ..., 3 (each point the one before plus 0.01, so 1.29 is
1.290000000000001) where the estimated normal tail drops below `pfa`; the first grid point past 3
where none does.
)",
    R"(pfa : array_like
    The false-alarm probability p(FA), in percent.
)",
    R"(    The threshold q, in units of the noise's standard deviation. NaN outside
    0 < p(FA) <= 49.5 and for NaN: the window keeps its old q there.
)",
    R"(tail_percent : The tail the search compares with `pfa`.
kalvestro.exact.threshold : The exact threshold.
)",
    R"(>>> import kalvestro
>>> kalvestro.threshold(10)
1.290000000000001
>>> kalvestro.threshold([10, 1, 0.1, 0.01, 50])
array([1.29, 2.33, 3.01, 3.01,  nan])
)"};

// The round trip moves on one grid step because the search wants a tail strictly below its target:
// 9.850147672261944 is not below itself, so 1.29 fails and 1.30 is found. The second edge, t =
// 0.0001, is reached at q of about 0.000141, hence the same tail at 0 and 0.0001.
const Docstring kTailPercentDoc = {
    R"(The estimated normal tail above q, in percent, as the threshold search computes it.

Exactly the value the search compares with p(FA) at a candidate q, for any q: so, for a q that
`threshold` returns (below 3), ``threshold(tail_percent(q))`` is the next grid point and
``threshold`` of the next double above ``tail_percent(q)`` is q again.
)",
    R"(q : array_like
    The threshold, in units of the noise's standard deviation.
)",
    R"(    The tail, in percent. The estimate sums rectangles of width 0.0001 from their left edges,
    t = 0, 0.0001, ..., up to q / sqrt(2): the first one counts from q = 0 on, so the tail at
    q = 0 (and -0.0) is 49.994358104164895, not 50, and it stays there up to the second edge.
    Below 0 no rectangle counts and the tail is 50. Past about q = 4.027 the sum overshoots and
    the tail is below 0, down to about -0.00282 (-0.0027922871066343724 at q = 5): those are
    the window's numbers, given as they are. NaN for NaN.
)",
    R"(kalvestro.exact.tail_percent : The exact tail.
)",
    R"(>>> import kalvestro
>>> q = kalvestro.threshold(10)
>>> kalvestro.tail_percent(q)
9.850147672261944
>>> kalvestro.threshold(kalvestro.tail_percent(q))
1.300000000000001
>>> kalvestro.tail_percent(0.0)
49.994358104164895
>>> kalvestro.tail_percent([-0.5, 0, 0.0001])
array([50.       , 49.9943581, 49.9943581])
>>> kalvestro.tail_percent(5)
-0.0027922871066343724
)"};

// Worked through for the first example: -20 dB is a ratio of 0.01, so d = 2 * 1000 * 10 * 0.0001 =
// 2, and the last digit shown is floating-point rounding. The ratio is squared, so 2 dB more
// multiplies d by 10^0.4, about 2.51, giving 5.02.
const Docstring kDetectionIndexDoc = {
    R"(The detection index d = 2 * BW * RC * (S/N)^2, with S/N = 10^(Si/Ni / 10).
)",
    R"(bw : array_like
    The bandwidth BW, in hertz.
rc : array_like
    The RC time constant, in seconds.
snr_db : array_like
    The input Si/Ni, in dB.
)",
    R"(    The detection index d. NaN where BW or RC is 0 and where d is not a finite number (NaN or
    overflowing inputs).
)",
    "",
    R"(>>> import kalvestro
>>> kalvestro.detection_index(1000, 10, -20)
2.0000000000000004
>>> kalvestro.detection_index(1000, 10, [-22, -20, -18])
array([0.79621434, 2.        , 5.02377286])
)"};

// At d = 0 this is nearly the tail above q but not the same double: 9.85013071 here against
// 9.85014767 from tail_percent at the same q, so one cannot stand in for the other. The nan in the
// example comes from d = 41, past the limit of 40.
const Docstring kDetectionPercentDoc = {
    R"(The detection probability p(Riv.) at the threshold q and the detection index d.

The probability that a unit normal of mean sqrt(d) exceeds q, from the program's erf estimate: it
stands slightly off the exact value, and slightly past 0 and 100 at the ends, as the window has it.
)",
    R"(q : array_like
    The threshold, in units of the noise's standard deviation (see `threshold`).
d : array_like
    The detection index (see `detection_index`).
)",
    R"(    p(Riv.), in percent. NaN where d is outside 0 to 40 and where q or d is NaN: the window
    computes it only for 0 <= d <= 40. It lies between about -0.00284 and 100.00284: below 0
    where q passes sqrt(d) by about 4.03 (``detection_percent(q, 0)`` for q >= 4.03), above
    100 where sqrt(d) passes q by as much (100.00284205724897 at q = 0, d = 40). Those are the
    window's numbers, given as they are.
)",
    R"(kalvestro.exact.detection_percent : The exact detection probability.
)",
    R"(>>> import kalvestro
>>> q = kalvestro.threshold(10)
>>> kalvestro.detection_percent(q, kalvestro.detection_index(1000, 10, -20))
54.946507444068125
>>> kalvestro.detection_percent(q, [0, 1, 4, 9, 16, 41])
array([ 9.85013071, 38.58857935, 76.11780871, 95.63951264, 99.66641244,
               nan])
>>> kalvestro.detection_percent.outer([1.29, 2.33], [1, 4])
array([[38.58857935, 76.11780871],
       [ 9.17312239, 37.06691725]])
>>> kalvestro.detection_percent([4.03, 0], [0, 40])
array([-5.33884352e-05,  1.00002842e+02])
)"};

// The order pfa, pd, bw, rc is that of RequiredSnrDbAt; the RequiredSnrDb it calls takes pd last.
// For 1, 90, 1000, 10 the window's q is 2.33, sqrt(d) must reach about 3.61 and d about 13.04,
// which is -15.929 dB; the first grid point at or above that is -15.92.
const Docstring kRequiredSnrDbDoc = {
    R"(The Si/Ni that a wanted p(Riv.) needs, as ``kalvestro-table required`` prints it.

The smallest Si/Ni on the 0.01 dB grid from -300 to 300 dB at which p(Riv.), at the window's q for
`pfa` and the d of that Si/Ni, is at least `pd`.
)",
    R"(pfa : array_like
    The false-alarm probability p(FA), in percent.
pd : array_like
    The wanted detection probability p(Riv.), in percent.
bw : array_like
    The bandwidth BW, in hertz.
rc : array_like
    The RC time constant, in seconds.
)",
    R"(    Si/Ni, in dB. NaN where ``kalvestro-table required`` prints null: where `threshold` is
    NaN, where no Si/Ni on the grid reaches `pd` (d passes 40 first), where the grid's lowest,
    -300 dB, already reaches it (any Si/Ni would do), where `pd` is not above p(Riv.) at d = 0
    (no signal is needed) and where BW * RC is not positive.
)",
    R"(kalvestro.exact.required_snr_db : The exact, continuous Si/Ni.
)",
    R"(>>> import kalvestro
>>> kalvestro.required_snr_db(1, 90, 1000, 10)
-15.92
>>> kalvestro.required_snr_db([10, 1, 0.1], 90, 1000, 10)
array([-17.4 , -15.92, -15.17])
)"};

// The factor is 50 because erfc(0) is 1 and half of the normal lies above 0. Unlike the window's
// estimate, this tail does not fall below 0 for large q.
const Docstring kExactTailPercentDoc = {
    R"(The normal tail above q, 50 * erfc(q / sqrt(2)), in percent.
)",
    R"(q : array_like
    The threshold, in units of the noise's standard deviation.
)",
    R"(    The tail, in percent. NaN for NaN.
)",
    R"(kalvestro.tail_percent : The tail the window's search compares.
)",
    R"(>>> from kalvestro import exact
>>> exact.tail_percent([0, 1.2815515655446006, 3])
array([50.       , 10.       ,  0.1349898])
)"};

// The range is wider than the window's, which stops at 49.5: here 50 gives a q of 0 and larger
// percentages give negative ones. The result is not held to a grid, so 1 gives 2.326 where the
// window gives 2.33.
const Docstring kExactThresholdDoc = {
    R"(The q whose exact normal tail is `pfa`.
)",
    R"(pfa : array_like
    The false-alarm probability p(FA), in percent.
)",
    R"(    The threshold q, in units of the noise's standard deviation. NaN unless 0 < p(FA) < 100.
)",
    R"(kalvestro.threshold : The window's q.
)",
    R"(>>> from kalvestro import exact
>>> exact.threshold(10)
1.2815515655446004
>>> exact.threshold([1, 0.1, 0, 100])
array([2.32634787, 3.09023231,        nan,        nan])
)"};

// No upper limit of 40 on d applies here; a negative d has no real square root. The example
// imports both names because the index comes from the package itself: q = 1.2816 and sqrt(d) =
// 1.4142 differ by 0.1327, which puts the result a little above 50.
const Docstring kExactDetectionPercentDoc = {
    R"(The exact detection probability 50 * erfc((q - sqrt(d)) / sqrt(2)) at the threshold q and
index d.
)",
    R"(q : array_like
    The threshold, in units of the noise's standard deviation.
d : array_like
    The detection index.
)",
    R"(    p(D), in percent. NaN for d < 0 and for NaN.
)",
    R"(kalvestro.detection_percent : The window's p(Riv.).
)",
    R"(>>> import kalvestro
>>> from kalvestro import exact
>>> exact.detection_percent(exact.threshold(10), kalvestro.detection_index(1000, 10, -20))
55.27696503593531
)"};

// With no signal the exact p(D) equals `pfa`, which is why `pd` has to be larger. For 1 and 90
// sqrt(d) is 2.3263 + 1.2816 = 3.6079, so d is about 13.017 and Si/Ni is 5 * log10(13.017 /
// 20000), or -15.9326 dB, just under the window's -15.92.
const Docstring kExactRequiredSnrDbDoc = {
    R"(The continuous Si/Ni at which the exact p(D), at the exact threshold of `pfa`, is `pd`.
)",
    R"(pfa : array_like
    The false-alarm probability p(FA), in percent.
pd : array_like
    The wanted detection probability, in percent.
bw : array_like
    The bandwidth BW, in hertz.
rc : array_like
    The RC time constant, in seconds.
)",
    R"(    Si/Ni, in dB. NaN where there is no such Si/Ni: where `pd` is not above `pfa`, where
    2 * BW * RC is not a positive finite number and where either percentage is outside
    0 < p < 100.
)",
    R"(kalvestro.required_snr_db : The Si/Ni on the window's grid, at the window's q.
)",
    R"(>>> from kalvestro import exact
>>> exact.required_snr_db(1, 90, 1000, 10)
-15.932605735745494
)"};

}  // namespace kalvestro::python
