#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "browser/lut_browser.h"

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tintora {

class ColorBarRowWidget;

// The LUT browser window (LUTBrowser): drive, folder and file lists on the left, the rows of colour
// bars in a scrolling panel on the right, the three fitting options and Cancel. Created once; hidden,
// not closed, after a choice or Cancel, so its rows, folder and option stay.
class LutBrowserWindow : public QDialog {
  Q_OBJECT
 public:
  explicit LutBrowserWindow(QWidget* owner = nullptr);
  ~LutBrowserWindow() override;

  LutBrowser& model() { return model_; }
  // Shows the window modally over its owner and returns when it is hidden: the LUT chosen there, or
  // nothing after Cancel or the close box.
  std::optional<LutBrowser::Choice> choose();
  // Keeps the window inside the screen area given: at a large scale factor the designed size can
  // exceed a small screen, and the layout follows the size, so Cancel stays in view.
  void fitInto(const QRect& available);
  // True once the close box was used: the next opening starts afresh.
  bool unloadRequested() const { return unloadRequested_; }
  ColorBarRowWidget* rowWidget(std::size_t index) const { return rowWidgets_.at(index); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;  // Escape presses Cancel
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void addRowWidget(std::size_t index);
  void applyLayout();
  void fillLists();
  void hideWhenFinished();
  // The file list's context menu at `at` (viewport coordinates): "Classify again" for a .lut with
  // its classes beside it.
  void fileMenu(const QPoint& at);

  LutBrowser model_;
  QComboBox* driveList_;
  QListWidget* dirList_;
  QListWidget* fileList_;
  QComboBox* fileType_;
  QWidget* frame_;
  QWidget* content_;
  QScrollBar* hScroll_;
  QScrollBar* vScroll_;
  QGroupBox* optionFrame_;
  QRadioButton* options_[3];
  QPushButton* cancel_;
  std::vector<ColorBarRowWidget*> rowWidgets_;
  std::size_t placedRows_ = 0;       // the rows applyLayout has placed
  std::vector<QWidget*> rowBlocks_;  // the rows' parents, a block of rows each
  bool unloadRequested_ = false;
};

}  // namespace tintora
