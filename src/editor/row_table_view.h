#pragma once

#include <QFrame>
#include <vector>

#include "editor/editor_model.h"

class QScrollBar;

namespace tintora {

class ColorTableRowWidget;

// The frame of stop rows with its scroll bar. The rows are data in the editor; only the rows in view
// get a widget, taken from a small pool and placed where the row lies in the (tall) row container.
class RowTableView : public QFrame {
  Q_OBJECT
 public:
  explicit RowTableView(LutEditor& model, QWidget* parent = nullptr);

  void modelChanged(unsigned what);
  // The widget showing row index, or null when the row is out of view.
  ColorTableRowWidget* widgetOf(int index) const;
  QScrollBar* scrollBar() const { return bar_; }
  QWidget* container() const { return container_; }

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layoutRows();
  void layoutOnce();

  LutEditor& model_;
  QWidget* container_;
  QScrollBar* bar_;
  std::vector<ColorTableRowWidget*> pool_;
  bool laying_ = false;  // an edit committed while the rows are laid out changes them again
  bool again_ = false;
};

}  // namespace tintora
