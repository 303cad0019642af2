#pragma once

class QMenu;
class QWidget;

namespace tintora {

class EditorView;
class StopsCommand;

// The ramp's transforms among the graph's context-menu entries: "Scale…", "Blend in…", "Even out
// lightness" and "Reverse". Each is one undo step; a refusal is shown with its reason, and a
// transform taking longer than 100 ms shows its progress. `interval` is the interval under the
// pointer (from 0; -1 outside the stops), which "Blend in…" offers first. The entries read the
// stops and the data from `editor` and replace the stops through `stops`.
void addRampTransformEntries(QMenu& menu, const EditorView& editor, StopsCommand& stops, QWidget* parent, int interval);

}  // namespace tintora
