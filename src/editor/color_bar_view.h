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
  // Later slices cover earlier ones and every slice spans the height, so each device column shows the
  // last slice over it. The picture is kept with the slice each column shows and the columns of each
  // slice: a drag step recolours only the columns its resliced slices cross, and repaints those.
  struct Span {
    int lo = 0, hi = -1;  // device columns, none when lo > hi
    bool covers(int x) const { return lo <= x && x <= hi; }
  };
  void renderColumns() const;
  // Follows the bar's last change alone when the picture showed the one before; false otherwise.
  bool followChange();
  Span spanOf(const BarSlice& slice, const GraphLayout& layout, int width) const;
  void paintColumn(int x) const;
  GraphLayout layoutOf(double ratio) const;

  LutEditor& model_;
  mutable QImage columns_;          // the picture, device columns by the bar's height
  mutable std::vector<int> owner_;  // per device column: the slice it shows, -1 none (empty: log axis)
  mutable std::vector<Span> spans_;
  mutable unsigned long drawnChange_ = 0;  // the bar's change the picture shows
  mutable bool stale_ = true;
  mutable qreal ratio_ = 0;
  bool logAxis_ = false;
};

}  // namespace tintora
