#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace tintora {

// Where a side window of the editor (its details, its classes) opens. All rectangles are window
// frames (title bar and border included) in the screen's coordinates.
struct SideWindowFrame {
  QRect frame;
  QSize smallest;  // squeezed (see SidePlacement)
};
struct SidePlacement {
  QRect available;  // the screen's area for windows
  QRect editor;     // the editor's frame
  // What side windows leave in view: the first always (the editor's stop rows), the others (its
  // OK and Cancel) where there is room for that.
  std::vector<QRect> keepInView;
  std::vector<SideWindowFrame> open;  // the side windows already open
  QSize wanted;                       // the new window at its preferred size
  QSize smallest;                     // at the smallest its layout asks for
  QSize squeezed;                     // and squeezed below that, as on a screen too small for it
};
struct SideLayout {
  QRect place;              // the new window's
  std::vector<QRect> open;  // the open windows', moved only where they make room for it
};

// Beside the editor where the screen has room for the preferred size: on its right, else on its
// left, else beside or below a side window already there; then, made smaller down to its smallest
// size, beside the editor; then over the editor's graph side (to the right of the rows), beside,
// above or below the side windows there; then the same squeezed. Where none of that is free, the
// side windows share the graph side, side by side or else stacked. Never over the rows, nor over
// another side window while the squeezed sizes leave room; OK and Cancel stay in view where they
// can; always inside the available area.
SideLayout placeSideWindow(const SidePlacement& placement);

// A window that stands in for the editor for a while (the browser): centred over the editor,
// inside the available area, made smaller where the area is.
QRect placeOverEditor(const QRect& available, const QRect& editor, QSize frame);

// The frame `window` has, or, before the window system has framed it, an allowance for a title
// bar and a border.
QSize frameExtra(const QWidget* window);

// Places `side` by placeSideWindow beside `editor`, keeping its rows (the child named
// "RowColContainerSup", with what lies below it) and then its OK and Cancel in view, past `others`
// where they are shown (which move where they make room): resized to the place's size less its
// frame and moved there (not shown).
void placeBesideEditor(QWidget* side, const QWidget* editor, const std::vector<QWidget*>& others, QSize wanted);

}  // namespace tintora
