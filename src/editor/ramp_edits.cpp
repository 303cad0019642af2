/*
 * Turns each ramp transform into one edit: it reads the table the view shows, computes a whole new
 * one, and hands that to the stops command through replaced, which then sends it on. The new table
 * is complete before the command is first called, so a transform that throws leaves the stops
 * alone. Equalising and the positive log scale also read the data's distribution, the first for
 * values and counts, the second for its starting value.
 */
#include "editor/ramp_edits.h"

#include <algorithm>

namespace tintora {

namespace {

double replaced(StopsCommand& stops, const TransformResult& result) {
  stops.replaceStops(result.table);
  stops.sendLutTable();
  return result.looser;
}

// Equal values are merged only where they are neighbours, before the sort: (2, 3) and (2, 4)
// become (2, 7). A negative or NaN count adds 0.
std::vector<WeightedValue> dataWithCounts(const EditorView& editor) {
  std::vector<WeightedValue> data;
  for (const DataRange::Point& p : editor.range().distribution()) {
    if (!data.empty() && data.back().value == p.value) {
      data.back().count += std::max(0.0f, p.count);
    } else {
      data.push_back({p.value, std::max(0.0f, p.count)});
    }
  }
  std::sort(data.begin(), data.end(), [](const WeightedValue& a, const WeightedValue& b) { return a.value < b.value; });
  return data;
}

}  // namespace

double scaleEditorRamp(const EditorView& editor, StopsCommand& stops, const ValueScale& scale,
                       const TransformProgress& progress) {
  ValueScale withData = scale;
  if (scale.kind == ScaleKind::Equalise) withData.data = dataWithCounts(editor);
  return replaced(stops, scaledTable(editor.lutTable(), withData, editor.dataMin(), editor.dataMax(), progress));
}

double scaleEditorRampFromSmallestPositive(const EditorView& editor, StopsCommand& stops,
                                           const TransformProgress& progress) {
  const std::optional<float> start = smallestPositiveValue(editor);
  if (!start || !(*start < editor.dataMax()))
    throw TransformError(TransformError::Reason::NotPositive, "the data hold no two values above 0 for a log scale");
  TransformResult result =
      scaledTable(editor.lutTable(), {ScaleKind::Log10, 0, {}}, *start, editor.dataMax(), progress);
  // With data from -5 to 100 and 0.1 as the smallest positive value, the log ramp spans 0.1 to 100
  // and a stop at -5 goes in front. A table already at the stop limit goes without it.
  if (editor.dataMin() < *start && result.table.size() < kMaxTransformStops) {
    const LutEntry& first = result.table.front();
    result.table.insert(result.table.begin(), LutEntry{editor.dataMin(), double(kNone), first.color, 0, true});
    // The inserted stop carries 0 as its upper value until this fills it in.
    fillUpperValues(result.table);
  }
  return replaced(stops, result);
}

double blendEditorRamp(const EditorView& editor, StopsCommand& stops, ColourSpace space, int first, int last,
                       const TransformProgress& progress) {
  // Checked before the casts below, where a negative index would become a huge one.
  if (first < 0 || last < first) throw TransformError(TransformError::Reason::BadParameter, "no such interval");
  return replaced(stops, blendedTable(editor.lutTable(), space, static_cast<std::size_t>(first),
                                      static_cast<std::size_t>(last), progress));
}

double evenEditorLightness(const EditorView& editor, StopsCommand& stops, const TransformProgress& progress) {
  return replaced(stops, evenLightnessTable(editor.lutTable(), progress));
}

void reverseEditorRamp(const EditorView& editor, StopsCommand& stops) {
  replaced(stops, {reversedTable(editor.lutTable()), 1});
}

std::optional<float> smallestPositiveValue(const EditorView& editor) {
  std::optional<float> smallest;
  for (const DataRange::Point& p : editor.range().distribution())
    if (p.value > 0 && (!smallest || p.value < *smallest)) smallest = p.value;
  return smallest;
}

}  // namespace tintora
