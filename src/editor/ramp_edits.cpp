#include "editor/ramp_edits.h"

#include <algorithm>

namespace tintora {

namespace {

double replaced(LutEditor& editor, const TransformResult& result) {
  editor.SetLutTable(result.table);
  editor.sendLutTable();
  return result.looser;
}

std::vector<WeightedValue> dataWithCounts(const LutEditor& editor) {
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

double scaleEditorRamp(LutEditor& editor, const ValueScale& scale, const TransformProgress& progress) {
  ValueScale withData = scale;
  if (scale.kind == ScaleKind::Equalise) withData.data = dataWithCounts(editor);
  return replaced(editor, scaledTable(editor.lutTable(), withData, editor.dataMin(), editor.dataMax(), progress));
}

double scaleEditorRampFromSmallestPositive(LutEditor& editor, const TransformProgress& progress) {
  const std::optional<float> start = smallestPositiveValue(editor);
  if (!start || !(*start < editor.dataMax()))
    throw TransformError(TransformError::Reason::NotPositive, "the data hold no two values above 0 for a log scale");
  TransformResult result =
      scaledTable(editor.lutTable(), {ScaleKind::Log10, 0, {}}, *start, editor.dataMax(), progress);
  if (editor.dataMin() < *start && result.table.size() < kMaxTransformStops) {
    const LutEntry& first = result.table.front();
    result.table.insert(result.table.begin(), LutEntry{editor.dataMin(), double(kNone), first.color, 0, true});
    fillUpperValues(result.table);
  }
  return replaced(editor, result);
}

double blendEditorRamp(LutEditor& editor, ColourSpace space, int first, int last, const TransformProgress& progress) {
  if (first < 0 || last < first) throw TransformError(TransformError::Reason::BadParameter, "no such interval");
  return replaced(editor, blendedTable(editor.lutTable(), space, static_cast<std::size_t>(first),
                                       static_cast<std::size_t>(last), progress));
}

double evenEditorLightness(LutEditor& editor, const TransformProgress& progress) {
  return replaced(editor, evenLightnessTable(editor.lutTable(), progress));
}

void reverseEditorRamp(LutEditor& editor) {
  replaced(editor, {reversedTable(editor.lutTable()), 1});
}

std::optional<float> smallestPositiveValue(const LutEditor& editor) {
  std::optional<float> smallest;
  for (const DataRange::Point& p : editor.range().distribution())
    if (p.value > 0 && (!smallest || p.value < *smallest)) smallest = p.value;
  return smallest;
}

}  // namespace tintora
