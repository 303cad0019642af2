#pragma once

class QWidget;

namespace tintora {

class UndoCommand;

// Makes the editor's undo and redo keys reach `undo` in `window`, a tool window of the editor's, so a
// change made there is taken back there. Not by shortcuts: Qt keeps the owner's window shortcuts live
// in a tool window, and two of one key cancel each other out. The keys are claimed for the window
// unless a text field in it claims them first for its own text. `undo` must outlive the window.
void takeUndoKeys(QWidget* window, UndoCommand& undo);

}  // namespace tintora
