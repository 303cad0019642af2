#pragma once

class QAbstractButton;
class QMenu;
class QWidget;

namespace tintora {

// Access keys (Alt + the underlined letter) for a window's own buttons, check boxes and radio
// buttons whose caption holds a letter, unique within the window. A caption that already names its
// key keeps it; the others take the first free letter that starts one of the caption's words, else
// any free letter of it. Only the key is added: the caption reads as before. Widgets of windows of
// their own (a child dialog) are left to that window's call. Call it once the window's buttons are
// made.
void giveAccessKeys(QWidget* window);

// The same for the entries of a menu, unique within the menu; call it before the menu opens.
void giveAccessKeys(QMenu* menu);

// Tab goes through the window's own widgets that take the focus by Tab in the order of their
// places: column by column from the left (widgets whose horizontal spans overlap, directly or
// through others, make one column), and in each column from the top down, widgets side by side
// (overlapping vertically) from the left. For windows placed by hand, where the order of making
// the widgets is not the order on the screen.
void setTabOrderByLayout(QWidget* window);

// A caption in a button of a fixed size: the button's font, at most `largestPixelSize`, is made as
// large as lets the caption fit inside the button's frame, whatever face the system gives.
void fitCaption(QAbstractButton* button, int largestPixelSize);

}  // namespace tintora
