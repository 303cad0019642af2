#pragma once

#include <optional>

#include "editor/editor_model.h"
#include "ramps/ramp_transforms.h"

namespace tintora {

// The ramp transforms as edits of the editor: each works from the editor's table, replaces it in one
// undo step and sends it to the owner. A refusal throws TransformError (its message is for the user)
// and changes nothing. Each returns the tolerance factor the result needed (1: none).

// The ramp read on its own range and placed on the data range by the scale; equalising takes the
// data's values and counts.
double scaleEditorRamp(LutEditor& editor, const ValueScale& scale, const TransformProgress& progress = {});
// A log scale from the smallest value above 0 to the data's largest; the values below it keep the
// ramp's first colour (a "None" stop at the data's smallest value).
double scaleEditorRampFromSmallestPositive(LutEditor& editor, const TransformProgress& progress = {});
// The intervals first..last (from 0) blended in the space.
double blendEditorRamp(LutEditor& editor, ColourSpace space, int first, int last,
                       const TransformProgress& progress = {});
double evenEditorLightness(LutEditor& editor, const TransformProgress& progress = {});
void reverseEditorRamp(LutEditor& editor);

// The smallest data value above 0, if any.
std::optional<float> smallestPositiveValue(const LutEditor& editor);

}  // namespace tintora
