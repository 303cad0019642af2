#pragma once

#include <optional>

#include "editor/editor_view.h"
#include "ramps/ramp_transforms.h"

namespace tintora {

// The ramp transforms as edits of the editor: each works from the table the view shows, replaces the
// stops in one undo step and sends the table to the owner. A refusal throws TransformError (its message is for the
// user) and changes nothing. Each returns the tolerance factor the result needed (1: none).

// The ramp read on its own range and placed on the data range by the scale; equalising takes the
// data's values and counts.
double scaleEditorRamp(const EditorView& editor, StopsCommand& stops, const ValueScale& scale,
                       const TransformProgress& progress = {});
// A log scale from the smallest value above 0 to the data's largest; the values below it keep the
// ramp's first colour (a "None" stop at the data's smallest value).
double scaleEditorRampFromSmallestPositive(const EditorView& editor, StopsCommand& stops,
                                           const TransformProgress& progress = {});
// The intervals first..last (from 0) blended in the space.
double blendEditorRamp(const EditorView& editor, StopsCommand& stops, ColourSpace space, int first, int last,
                       const TransformProgress& progress = {});
double evenEditorLightness(const EditorView& editor, StopsCommand& stops, const TransformProgress& progress = {});
void reverseEditorRamp(const EditorView& editor, StopsCommand& stops);

// The smallest data value above 0, if any.
std::optional<float> smallestPositiveValue(const EditorView& editor);

}  // namespace tintora
