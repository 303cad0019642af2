#pragma once

class QMenu;
class QWidget;

namespace tintora {

class LutEditor;

// The ramp's transforms among the graph's context-menu entries: "Scale…", "Blend in…", "Even out
// lightness" and "Reverse". Each is one undo step; a refusal is shown with its reason, and a
// transform taking longer than 100 ms shows its progress. `interval` is the interval under the
// pointer (from 0; -1 outside the stops), which "Blend in…" offers first.
void addRampTransformEntries(QMenu& menu, LutEditor& model, QWidget* parent, int interval);

}  // namespace tintora
