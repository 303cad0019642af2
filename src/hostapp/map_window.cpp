#include "hostapp/map_window.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "hostapp/map_exchange.h"
#include "hostapp/map_picture_qt.h"
#include "hostapp/map_view.h"

#include <optional>

namespace tintora {

MapWindow::MapWindow(MapPicture& picture, QWidget* parent)
    : QMainWindow(parent), picture_(picture), view_(new MapView(picture, this)) {
  setObjectName("map");
  setWindowTitle("Tintora map host");
  setCentralWidget(view_);
  auto* tools = addToolBar("Map");
  tools->setObjectName("tools");
  tools->setMovable(false);
  recolour_ = tools->addAction("Recolour…", this, &MapWindow::recolourRequested);
  recolour_->setObjectName("recolour");
  recolour_->setToolTip("Run Tintora again on the same data");
  auto* whole = tools->addAction("Whole map", view_, &MapView::showWholeMap);
  whole->setObjectName("wholeMap");
  auto* exporting = tools->addAction("Export…", this, &MapWindow::askForExport);
  exporting->setObjectName("export");
  exporting->setToolTip("Write the map or its legend as a PNG picture, an SVG drawing or a CSV table");
  auto* status = new QLabel(this);
  status->setObjectName("status");
  // A long line is cut rather than widening the window past a small screen; its tooltip has it all.
  status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusBar()->addWidget(status, 1);
  showStatus();
}

void MapWindow::setColours(std::vector<int32_t> colours) {
  picture_.setColours(std::move(colours));
  showStatus();
  view_->update();
}

void MapWindow::setMessage(const QString& message) {
  message_ = message;
  showStatus();
}

void MapWindow::setRecolourEnabled(bool enabled) {
  recolour_->setEnabled(enabled);
}

QString MapWindow::countsText() const {
  return QString::fromStdString(tintora::countsText(picture_.layer(), &picture_.colours()));
}

void MapWindow::showStatus() {
  auto* status = findChild<QLabel*>("status");
  QString text = countsText();
  if (!picture_.layer().projection.empty()) text += "; " + QString::fromStdString(picture_.layer().projection);
  status->setText(message_.isEmpty() ? text : text + " — " + message_);
  status->setToolTip(status->text());
}

bool MapWindow::exportTo(const QString& path, bool legendOnly) {
  const std::optional<MapExport> kind = exportKindOf(path, legendOnly);
  QString error;
  if (!kind)
    error = "cannot write " + path + ": the name should end in .png, .svg or .csv";
  else if (exportMap(picture_, *kind, path, view_->size(), devicePixelRatioF(), error))
    error.clear();
  setMessage(error.isEmpty() ? "written to " + path : error);
  return error.isEmpty();
}

void MapWindow::askForExport() {
  const QString map = "Map as PNG picture (*.png)", mapSvg = "Map as SVG drawing (*.svg)",
                legendPng = "Legend as PNG picture (*.png)", legendSvg = "Legend as SVG drawing (*.svg)",
                legendCsv = "Legend as CSV table (*.csv)";
  QString chosen;
  const QString path = QFileDialog::getSaveFileName(this, "Export the map", "map.png",
                                                    QStringList{map, mapSvg, legendPng, legendSvg, legendCsv}.join(";;"),
                                                    &chosen);
  if (path.isEmpty()) return;
  exportTo(path, chosen == legendPng || chosen == legendSvg || chosen == legendCsv);
}

void MapWindow::showWithinScreen() {
  // Within the area the screen leaves to windows (less a title bar's room), at any scale factor.
  const QRect available = screen()->availableGeometry();
  constexpr int kFrameRoom = 40;
  const QSize wanted = sizeHint().boundedTo(available.size() - QSize(kFrameRoom / 2, kFrameRoom));
  resize(wanted.expandedTo(minimumSizeHint()).boundedTo(available.size()));
  QRect frame(available.topLeft() + QPoint(kFrameRoom / 4, kFrameRoom / 2), size());
  move(std::max(available.left(), frame.left()), std::max(available.top(), frame.top()));
  show();
}

}  // namespace tintora
