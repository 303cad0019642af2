/*
 * Chooses a colour for each class from a ColorBrewer scheme, a ramp or the editor's current table.
 * For the first two, a palette as long as the classification's colour slots is sampled, reversed
 * if asked, and then each class looks up its slot; the current table is evaluated at the class
 * middles instead, without slots. The scheme list is folded once from the single sets and serves
 * the name lookups. An unknown scheme or a ramp without stops yields grey and a note, so callers
 * still get a full set of colours.
 */
#include "classes/class_colours.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "classes/brewer_sets.h"
#include "lut/channels.h"
#include "lut/color_eval.h"

namespace tintora {

namespace {

constexpr int32_t kGrey = 0x808080;

bool sameName(std::string_view a, const char* b) {
  std::string_view other(b);
  if (a.size() != other.size()) return false;
  // tolower is undefined for negative values, which a plain char can hold, hence the casts.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i])))
      return false;
  return true;
}

// The colours blended in RGB at fraction t of the run from the first to the last (t in 0..1).
int32_t blendAlong(const std::vector<int32_t>& colours, double t) {
  // Needs at least two colours, or size() - 2 wraps round. With five colours, t = 1 gives position
  // 4; the index is capped at 3 and the fraction becomes 1, which is the last colour.
  const double at = t * static_cast<double>(colours.size() - 1);
  const std::size_t i = std::min(static_cast<std::size_t>(at), colours.size() - 2);
  return BlendColor(colours[i], colours[i + 1], static_cast<float>(at - static_cast<double>(i)));
}

LutEvaluator evaluatorOf(const LutTable& table, int32_t noData) {
  return LutEvaluator(table, computeStopSpans(table), noData);
}

// The range of a ramp's own stops (the first and last value that convert).
bool rampRange(const LutTable& table, double& first, double& last) {
  // First and last go by table order, not by size. One usable stop gives an empty range with both
  // ends equal; with none, the outputs are left untouched.
  std::optional<float> a, b;
  for (const LutEntry& e : table)
    if (auto v = stopValue(e)) {
      if (!a) a = v;
      b = v;
    }
  if (!a) return false;
  first = *a;
  last = *b;
  return true;
}

}  // namespace

const std::vector<BrewerScheme>& brewerSchemes() {
  static const std::vector<BrewerScheme> schemes = [] {
    std::vector<BrewerScheme> list;
    for (const BrewerSet& set : brewerSets()) {
      // Only the entry before is compared, so a scheme's sets must stand together, smallest first:
      // the first one fixes minClasses and later ones can only raise maxClasses.
      if (list.empty() || std::string_view(list.back().name) != set.scheme)
        list.push_back({set.scheme, set.kind, set.classes, set.classes});
      else
        list.back().maxClasses = std::max(list.back().maxClasses, set.classes);
    }
    return list;
  }();
  return schemes;
}

// The pointer leads into the static list and stays valid while the program runs.
const BrewerScheme* findBrewerScheme(std::string_view name) {
  for (const BrewerScheme& scheme : brewerSchemes())
    if (sameName(name, scheme.name)) return &scheme;
  return nullptr;
}

std::vector<int32_t> brewerColours(std::string_view name, int k) {
  for (const BrewerSet& set : brewerSets())
    if (set.classes == k && sameName(name, set.scheme)) return set.colours;
  return {};
}

std::vector<int32_t> sampleColours(const ColourSource& source, int slots, std::vector<std::string>* notes) {
  std::vector<int32_t> colours;
  if (slots <= 0) return colours;
  auto note = [&](std::string text) {
    if (notes) notes->push_back(std::move(text));
  };
  if (source.kind == ColourSource::Kind::Brewer) {
    const BrewerScheme* scheme = findBrewerScheme(source.scheme);
    if (!scheme) {
      note("There is no ColorBrewer scheme \"" + source.scheme + "\": grey.");
      return std::vector<int32_t>(static_cast<std::size_t>(slots), kGrey);
    }
    if (slots >= scheme->minClasses && slots <= scheme->maxClasses) return brewerColours(scheme->name, slots);
    if (slots < scheme->minClasses) {
      // The smallest set's colours spread over the slots: its ends for two classes.
      const std::vector<int32_t> set = brewerColours(scheme->name, scheme->minClasses);
      for (int i = 0; i < slots; ++i) {
        // From a three-colour set, two slots take indices 0 and 2, and a single slot takes the
        // middle one, index 1.
        const double t = slots == 1 ? 0.5 : static_cast<double>(i) / (slots - 1);
        colours.push_back(set[static_cast<std::size_t>(std::lround(t * static_cast<double>(set.size() - 1)))]);
      }
      if (slots > 1)
        note(std::string(scheme->name) + " has sets of " + std::to_string(scheme->minClasses) + " to " +
             std::to_string(scheme->maxClasses) + " classes: the " + std::to_string(scheme->minClasses) +
             "-class set's colours are used.");
      return colours;
    }
    const std::vector<int32_t> set = brewerColours(scheme->name, scheme->maxClasses);
    // Slots exceed maxClasses here, so the divisor is above zero.
    for (int i = 0; i < slots; ++i) colours.push_back(blendAlong(set, static_cast<double>(i) / (slots - 1)));
    note(std::string(scheme->name) + " has at most " + std::to_string(scheme->maxClasses) + " classes: its " +
         std::to_string(scheme->maxClasses) + "-class set is blended for " + std::to_string(slots) + ".");
    return colours;
  }
  double first = 0, last = 0;
  if (!rampRange(source.ramp, first, last)) {
    note("The ramp has no stops: grey.");
    return std::vector<int32_t>(static_cast<std::size_t>(slots), kGrey);
  }
  const LutEvaluator evaluator = evaluatorOf(source.ramp, source.noDataColor);
  for (int i = 0; i < slots; ++i) {
    // Sampling at slot centres leaves out the ramp's very ends: four slots over 0..8 read at 1, 3,
    // 5 and 7.
    const double t = (i + 0.5) / slots;
    colours.push_back(evaluator.colorAt(static_cast<float>(first + t * (last - first))));
  }
  return colours;
}

ClassColours classColours(const Classification& classes, const ColourSource& source, bool reverse) {
  ClassColours result;
  const int k = classes.classCount();
  if (k == 0) return result;
  if (source.kind == ColourSource::Kind::Current) {
    // The editor's own colours where each class's middle lies.
    double first = 0, last = 0;
    if (!rampRange(source.ramp, first, last)) {
      result.notes.push_back("The ramp has no stops: grey.");
      result.colours.assign(static_cast<std::size_t>(k), kGrey);
      return result;
    }
    const LutEvaluator evaluator = evaluatorOf(source.ramp, source.noDataColor);
    for (const ClassInterval& c : classes.classes) {
      // A middle outside the ramp takes its nearest end: class 0..10 on a ramp of 6..20 is read at
      // 6, not 5. The clamp requires first not to be above last.
      const double middle = std::clamp((c.lower + c.upper) / 2, first, last);
      result.colours.push_back(evaluator.colorAt(static_cast<float>(middle)));
    }
    if (reverse) std::reverse(result.colours.begin(), result.colours.end());
    return result;
  }
  // At least one slot keeps the palette from being empty, which the size() - 1 below relies on.
  const int slots = std::max(classes.colourSlots, 1);
  std::vector<int32_t> palette = sampleColours(source, slots, &result.notes);
  // The palette is turned before the slots are looked up, so slot 1 of 5 gets what was colour 3.
  // Turning the finished class colours would differ when the slots used are not symmetric.
  if (reverse) std::reverse(palette.begin(), palette.end());
  for (int i = 0; i < k; ++i) {
    // A class without a slot of its own uses its index, and a slot past the palette takes the last
    // colour.
    const std::size_t slot =
        i < static_cast<int>(classes.colourSlot.size()) ? static_cast<std::size_t>(classes.colourSlot[static_cast<std::size_t>(i)]) : static_cast<std::size_t>(i);
    result.colours.push_back(palette[std::min(slot, palette.size() - 1)]);
  }
  return result;
}

}  // namespace tintora
