#pragma once

#include <QFrame>
#include <QImage>

#include "editor/editor_model.h"
#include "editor/graph_layout.h"
#include "editor/slice_columns.h"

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
  // Later slices cover earlier ones and every slice spans the height, so each device column shows the
  // last slice over it. A drag step recolours only the columns its resliced slices cross, and
  // repaints those.
  void renderColumns() const;
  // Follows the bar's last change alone when the picture showed the one before; false otherwise.
  bool followChange();
  SliceColumns::SpanOf spanOf() const;
  void paintColumn(int x) const;
  GraphLayout layoutOf(double ratio) const;

  LutEditor& model_;
  mutable QImage columns_;       // the picture, device columns by the bar's height
  mutable SliceColumns owners_;  // empty on the log axis
  mutable bool stale_ = true;
  mutable qreal ratio_ = 0;
  bool logAxis_ = false;
};

}  // namespace tintora
