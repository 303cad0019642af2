/*
 * Measures how well the classes of a colour ramp can be told apart and words the findings as
 * warnings. classColours() gives the colours to check; ColourChecker::warnings() has measure()
 * bring its stored values up to date for them, then compares neighbours by colour difference and
 * by lightness. noDataWarnings() reads the same stored values, so it has to follow a warnings()
 * call for the same ramp. Colours are packed with red in the lowest byte.
 */
#include "editorwindows/colour_checks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "lut/color_eval.h"
#include "lut/colour_difference.h"
#include "util/legend_numbers.h"

namespace tintora {

namespace {
LutEvaluator evaluatorOf(const LutTable& table) {
  return LutEvaluator(table, computeStopSpans(table), 0);
}

// "classes 3 and 4": the pair a warning names.
std::string classPair(const char* classes, int first) {
  return classes + (" " + std::to_string(first)) + " and " + std::to_string(first + 1);
}
}  // namespace

// A table of n stops has n - 1 intervals and gives as many colours; with fewer than two stops
// there is none.
std::vector<int32_t> classColours(const LutTable& table) {
  std::vector<int32_t> colours;
  if (table.size() < 2) return colours;
  const LutEvaluator evaluator = evaluatorOf(table);
  colours.reserve(table.size() - 1);
  for (std::size_t k = 0; k + 1 < table.size(); ++k) {
    // The middle is worked out in double and narrowed to float only for the evaluator: stops at 10
    // and 20 are sampled at 15.
    const double from = table[k].value, to = table[k + 1].value;
    colours.push_back(evaluator.colorAt(static_cast<float>((from + to) / 2)));
  }
  return colours;
}

namespace {
// The weights for linear red, green and blue add up to 1, so with channels from 0 to 1 the result
// stays in that range too.
double relativeLuminance(int32_t color) {
  return 0.2126 * linearChannel(color & 0xFF) + 0.7152 * linearChannel((color >> 8) & 0xFF) +
         0.0722 * linearChannel((color >> 16) & 0xFF);
}
}  // namespace

double contrastRatio(int32_t first, int32_t second) {
  // The larger luminance goes on top, so the order of the arguments does not matter. White and
  // black give (1 + 0.05) / (0 + 0.05) = 21, two equal colours 1.
  const double a = relativeLuminance(first), b = relativeLuminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

namespace {
// A vision's place here is its index in seen_ and differences_, so the array must have kVisions
// entries.
constexpr Vision kChecked[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};
}  // namespace

void ColourChecker::measure(const std::vector<int32_t>& classes) {
  // With classes A B C D before and A X C D now, head is 1 and tail 2: only X is measured, and of
  // the pairs only A-X and X-C.
  const std::size_t n = classes.size(), before = classes_.size();
  // The classes kept: the longest run alike at the start and, after it, the longest alike at the end.
  std::size_t head = 0;
  while (head < n && head < before && classes[head] == classes_[head]) ++head;
  // The tail stops short of the head, so no class counts in both runs: A A before and A A A now
  // give head 2 and tail 0, and the third A is measured.
  std::size_t tail = 0;
  while (tail < n - head && tail < before - head && classes[n - 1 - tail] == classes_[before - 1 - tail]) ++tail;
  auto kept = [&](std::size_t k) { return k < head || k >= n - tail; };
  // Past the head, an index shifts by the change in length: with 4 classes before and 5 now, index
  // 4 was 3. The unsigned subtraction may wrap on the way; adding `before` undoes it.
  auto formerIndex = [&](std::size_t k) { return k < head ? k : k - n + before; };
  // A pair is kept where both its classes were neighbours before.
  auto pairKept = [&](std::size_t k) { return (k + 1 < head) || (k >= n - tail && k + 1 < n); };

  for (int v = 0; v < kVisions; ++v) {
    std::vector<LabColour> seen(n);
    // The test for 0 matters because n - 1 is unsigned and would wrap to a huge size.
    std::vector<double> differences(n > 0 ? n - 1 : 0);
    for (std::size_t k = 0; k < n; ++k)
      seen[k] = kept(k) ? seen_[v][formerIndex(k)] : labFromColor(simulateVision(classes[k], kChecked[v]));
    for (std::size_t k = 0; k + 1 < n; ++k)
      differences[k] = pairKept(k) ? differences_[v][formerIndex(k)] : ciede2000(seen[k], seen[k + 1]);
    // Both loops above read the former values, so the new ones are built apart and moved in only
    // now.
    seen_[v] = std::move(seen);
    differences_[v] = std::move(differences);
  }
  std::vector<double> lightness(n);
  for (std::size_t k = 0; k < n; ++k) lightness[k] = kept(k) ? lightness_[formerIndex(k)] : cieLightness(classes[k]);
  lightness_ = std::move(lightness);
  classes_ = classes;
}

std::vector<ColourWarning> ColourChecker::warnings(const std::vector<int32_t>& classes, int limit, int& more,
                                                   char decimalSeparator) {
  measure(classes);
  const NumberStyle style{std::string(1, decimalSeparator), ""};
  const std::size_t n = classes.size();
  std::vector<ColourWarning> warnings;
  // Starts from 0, while noDataWarnings() adds to what it is given; with one counter for both,
  // this call comes first.
  more = 0;
  for (int v = 0; v < kVisions; ++v) {
    const Vision vision = kChecked[v];
    int found = 0;
    for (std::size_t k = 0; k + 1 < n; ++k) {
      const double difference = differences_[v][k];
      // Written as a negated "less than", so a NaN gives no warning.
      if (!(difference < kCloseClasses)) continue;
      // Counted for each vision apart: with a limit of 3 and 5 close pairs, three are listed and
      // `more` grows by 2.
      if (++found > limit) {
        ++more;
        continue;
      }
      const int first = static_cast<int>(k) + 1;
      warnings.push_back({ColourWarning::CloseClasses, vision, first, difference,
                          classPair("Classes", first) +
                              (vision == Vision::Normal ? std::string(" are hard to tell apart")
                                                        : std::string(" look alike with ") + visionName(vision)) +
                              " (\xce\x94" "E " + peopleNumber(difference, 1, style) + ")"});
    }
  }
  int greys = 0;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const double step = std::fabs(lightness_[k + 1] - lightness_[k]);
    if (!(step < kGreyStep)) continue;
    if (++greys > limit) {
      ++more;
      continue;
    }
    const int first = static_cast<int>(k) + 1;
    warnings.push_back({ColourWarning::GreyClasses, Vision::Greyscale, first, step,
                        classPair("Classes", first) + " print as one grey (L* " + peopleNumber(lightness_[k], 1, style) +
                            " and " + peopleNumber(lightness_[k + 1], 1, style) + ")"});
  }
  // One class has no direction, and with none front() and back() would be invalid.
  if (n < 2) return warnings;
  const double span = lightness_.back() - lightness_.front();
  if (std::fabs(span) < kSequentialSpan) return warnings;  // not a sequential ramp
  const double direction = span > 0 ? 1 : -1;
  int found = 0;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    // Positive where a step runs against the ramp. On one that grows from L* 30 to 90, a step from
    // 60 to 55 gives 5, which is over kLightnessSlack and is reported.
    const double back = -(lightness_[k + 1] - lightness_[k]) * direction;
    if (!(back > kLightnessSlack)) continue;
    if (++found > limit) {
      ++more;
      continue;
    }
    const int first = static_cast<int>(k) + 1;
    warnings.push_back({ColourWarning::LightnessReversal, Vision::Normal, first, back,
                        "Lightness turns back between " + classPair("classes", first) + " on a ramp that grows " +
                            (direction > 0 ? "lighter" : "darker") + " (L* " + peopleNumber(back, 1, style) +
                            " back)"});
  }
  return warnings;
}

std::vector<ColourWarning> ColourChecker::noDataWarnings(int32_t noDataColor, int limit, int& more,
                                                         char decimalSeparator) const {
  const NumberStyle style{std::string(1, decimalSeparator), ""};
  std::vector<ColourWarning> warnings;
  const std::size_t n = classes_.size();
  if (n == 0) return warnings;
  for (int v = 0; v < kVisions; ++v) {
    const Vision vision = kChecked[v];
    const int32_t seenNoData = simulateVision(noDataColor, vision);
    const LabColour noData = labFromColor(seenNoData);
    const std::string subject = vision == Vision::Normal ? std::string("The no-data colour")
                                                         : std::string("With ") + visionName(vision) + " the no-data colour";
    std::size_t nearest = 0;
    double nearestDifference = INFINITY;
    int found = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const double difference = ciede2000(noData, seen_[v][k]);
      // Settled before the tests below can skip the class, so the nearest is found even when the
      // list is full. Of equal differences the first class stays.
      if (difference < nearestDifference) {
        nearestDifference = difference;
        nearest = k;
      }
      if (!(difference < kNoDataDifference)) continue;
      if (++found > limit) {
        ++more;
        continue;
      }
      warnings.push_back({ColourWarning::NoDataClose, vision, static_cast<int>(k) + 1, difference,
                          subject + " looks like class " + std::to_string(k + 1) + " (\xce\x94" "E " +
                              peopleNumber(difference, 1, style) + ")"});
    }
    // Both colours are taken as this vision sees them, so the contrast is the one such a reader
    // gets.
    const double contrast = contrastRatio(seenNoData, simulateVision(classes_[nearest], vision));
    if (contrast < kNoDataContrast) {
      // A vision gives at most one contrast warning, so the limit matters here only when it is
      // below 1.
      if (limit < 1) {
        ++more;
        continue;
      }
      warnings.push_back({ColourWarning::NoDataContrast, vision, static_cast<int>(nearest) + 1, contrast,
                          subject + " contrasts " + peopleNumber(contrast, 1, style) + ":1 with class " +
                              std::to_string(nearest + 1) + ", the class nearest to it (3:1 needed)"});
    }
  }
  return warnings;
}

}  // namespace tintora
