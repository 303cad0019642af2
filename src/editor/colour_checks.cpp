/*
 * Samples one colour per interval between neighbouring stops and warns where neighbouring classes
 * could be confused. The first pass measures the CIEDE2000 difference of each pair under normal
 * vision and three simulated deficiencies; the second looks for steps where the lightness runs
 * against the ramp. The limit applies separately to each vision and to the lightness pass, while
 * the count of warnings left out runs on through them all.
 */
#include "editor/colour_checks.h"

#include <cmath>
#include <cstdio>

#include "lut/color_eval.h"
#include "lut/colour_difference.h"

namespace tintora {

namespace {
LutEvaluator evaluatorOf(const LutTable& table) {
  return LutEvaluator(table, computeStopSpans(table), 0);
}

// Every pattern must take its arguments in this order: two ints, a string, a double. Longer text
// is cut to fit the buffer.
std::string format(const char* pattern, int first, double measure, const char* vision) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, first, first + 1, vision, measure);
  return text;
}
}  // namespace

std::vector<int32_t> classColours(const LutTable& table) {
  std::vector<int32_t> colours;
  if (table.size() < 2) return colours;
  const LutEvaluator evaluator = evaluatorOf(table);
  colours.reserve(table.size() - 1);
  for (std::size_t k = 0; k + 1 < table.size(); ++k) {
    // The midpoint is taken in double, so the sum of two large floats cannot overflow.
    const double from = table[k].value, to = table[k + 1].value;
    colours.push_back(evaluator.colorAt(static_cast<float>((from + to) / 2)));
  }
  return colours;
}

std::vector<ColourWarning> colourWarnings(const std::vector<int32_t>& classes, int limit, int& more) {
  std::vector<ColourWarning> warnings;
  more = 0;
  const std::size_t n = classes.size();
  for (Vision vision : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia}) {
    std::vector<LabColour> seen(n);
    for (std::size_t k = 0; k < n; ++k) seen[k] = labFromColor(simulateVision(classes[k], vision));
    int found = 0;
    for (std::size_t k = 0; k + 1 < n; ++k) {
      const double difference = ciede2000(seen[k], seen[k + 1]);
      if (!(difference < kCloseClasses)) continue;
      // With a limit of 2 and five close pairs under one vision, two are reported and three go to
      // the count left out.
      if (++found > limit) {
        ++more;
        continue;
      }
      const int first = static_cast<int>(k) + 1;
      warnings.push_back({ColourWarning::CloseClasses, vision, first, difference,
                          format(vision == Vision::Normal ? "Classes %d and %d are hard to tell apart%s (\xce\x94"
                                                            "E %.1f)"
                                                          : "Classes %d and %d look alike with %s (\xce\x94"
                                                            "E %.1f)",
                                 first, difference, vision == Vision::Normal ? "" : visionName(vision))});
    }
  }
  // Without this, back() and front() below would read an empty vector.
  if (n < 2) return warnings;
  std::vector<double> lightness(n);
  for (std::size_t k = 0; k < n; ++k) lightness[k] = cieLightness(classes[k]);
  const double span = lightness.back() - lightness.front();
  if (std::fabs(span) < kSequentialSpan) return warnings;  // not a sequential ramp
  const double direction = span > 0 ? 1 : -1;
  int found = 0;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    // Positive when the step opposes the ramp: on a rising ramp, L* 60 to 55 gives 5; on a falling
    // one, 55 to 60 also gives 5.
    const double back = -(lightness[k + 1] - lightness[k]) * direction;
    if (!(back > kLightnessSlack)) continue;
    if (++found > limit) {
      ++more;
      continue;
    }
    const int first = static_cast<int>(k) + 1;
    warnings.push_back({ColourWarning::LightnessReversal, Vision::Normal, first, back,
                        format("Lightness turns back between classes %d and %d on a ramp that grows %s "
                               "(L* %.1f back)",
                               first, back, direction > 0 ? "lighter" : "darker")});
  }
  return warnings;
}

}  // namespace tintora
