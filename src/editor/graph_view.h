#pragma once

#include <QFrame>
#include <QPixmap>
#include <functional>
#include <optional>
#include <vector>

#include "editor/editor_model.h"
#include "editor/graph_layout.h"

class QMenu;

namespace tintora {

// The graph: the distribution of the data with one painted tab per stop. Presses, clicks, tooltips
// and pointers of the tabs are found by hit-testing; every gesture goes to one editor operation.
class GraphView : public QFrame {
  Q_OBJECT
 public:
  explicit GraphView(LutEditor& model, QWidget* parent = nullptr);

  // The editor reports what changed; the distribution layer is redrawn only when it did.
  void modelChanged(unsigned what);
  GraphLayout layout() const;
  // The value axis on a log scale (only while the data lie above 0; the linear axis is the default).
  // The mouse editing maps through it.
  void setLogAxis(bool on);
  bool logAxis() const { return layout().logAxis(); }

 signals:
  void logAxisChanged(bool on);
  // An inner proposed bound (index into proposedBounds) dragged to a value: while the left button
  // is held, and at its release. The drag changes nothing in the editor.
  void proposedBoundMoved(int index, double value);
  // The histogram came into sight or went: chosen, or by default as the data or the size changed.
  void histogramShown(bool on);

 public:
  // Where tab i stands, in widget coordinates (for tests and tooltips).
  QRectF tabRect(int index) const;
  // A histogram of the data weighted by the counts behind the tabs, with the stops as class bounds,
  // in place of one dot per distinct value. Until chosen, on where the data have more distinct values
  // than the graph has pixel columns; the graph keeps a choice for the run.
  bool histogram() const { return histogramChosen_.value_or(histogramByDefault()); }
  void setHistogram(bool on);
  // Bounds proposed by the Classes window, drawn as lines across the graph; empty: none.
  void setProposedBounds(std::vector<float> bounds);
  const std::vector<float>& proposedBounds() const { return proposedBounds_; }
  // Entries the window adds to the context menu after its actions: given the menu and the interval
  // under the pointer (from 0; -1 outside the stops).
  using MenuEntries = std::function<void(QMenu& menu, int interval)>;
  void setMenuEntries(MenuEntries entries) { menuEntries_ = std::move(entries); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Tab and Shift+Tab walk the tabs like the buttons they stand for, then leave the graph.
  bool focusNextPrevChild(bool next) override;
  bool event(QEvent* event) override;
  // The menu of the actions the window gave the graph (QWidget::addAction), then the window's
  // entries (the ramp's transforms) and the log value axis, on a right click that no gesture takes.
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPointF clientPoint(const QPointF& widgetPoint) const;
  int tabAt(const QPointF& widgetPoint) const;
  // The inner proposed bound whose line lies within a few pixels; -1 for none.
  int proposedBoundAt(const QPointF& widgetPoint) const;
  // The roundest value within the pixel column at x (client coordinates).
  double roundValueAt(double x) const;
  void updatePointer(const QPointF& widgetPoint);
  void renderDistribution();
  void drawHistogram(QPainter& p);
  // Lines at the values over the columns of dirty (client coordinates).
  void drawBounds(QPainter& p, const std::vector<float>& values, const QPen& pen, const QRect& dirty) const;
  // The tabs over the columns of dirty (client coordinates), in the layout's paint order.
  void drawTabs(QPainter& p, const GraphLayout& l, const QRect& dirty);

  // The widget area a lone stop move changes: its tab's old and new places, with the focus mark's margin
  // (and the class bound's line over the histogram).
  QRect movedArea(const LutEditor::LoneMove& move) const;
  bool tabsAscending();

  LutEditor& model_;
  QPixmap distribution_;
  bool ascending_ = false, ascendingStale_ = true;  // a lone move keeps the tabs' order
  bool distributionStale_ = true;
  qreal distributionRatio_ = 0;
  int pressTab_ = -1;  // the tab a held press started on; its release belongs to the tab
  bool pressOnGraph_ = false;
  int focusedTab_ = -1;  // the tab pressed or tabbed to last, which the keyboard can activate
  std::optional<bool> histogramChosen_;
  bool histogramShown_ = false;  // what was drawn last, to say when the default changes it
  bool histogramByDefault() const;
  void checkHistogramDefault();
  std::vector<float> proposedBounds_;
  MenuEntries menuEntries_;
  bool logAxis_ = false;
  int boundDrag_ = -1;  // the proposed bound a held press drags
};

}  // namespace tintora
