#pragma once

#include <QFrame>
#include <QImage>

#include "editor/editor_model.h"
#include "editor/graph_layout.h"

namespace tintora {

// The colour bar: the editor's slices on the graph's horizontal scale, each filling the bar's height.
class ColorBarView : public QFrame {
  Q_OBJECT
 public:
  explicit ColorBarView(LutEditor& model, QWidget* parent = nullptr);

  void modelChanged(unsigned what);
  // The colour shown at a client x (logical pixels), for tests.
  QColor colorAt(double x) const;
  // Follows the graph's log value axis.
  void setLogAxis(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The tooltip names the interval under the pointer and the objects it colours.
  bool event(QEvent* event) override;
  // The previews of the colours, as a menu.
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Later slices cover earlier ones and every slice spans the height, so one row of device columns
  // holds the whole picture; it is rebuilt only when the slices change.
  void renderColumns() const;
  GraphLayout layoutOf(double ratio) const;

  LutEditor& model_;
  mutable QImage columns_;
  mutable bool stale_ = true;
  mutable qreal ratio_ = 0;
  bool logAxis_ = false;
};

}  // namespace tintora
