#include "hostapp/map_window.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include "hostapp/map_exchange.h"
#include "hostapp/map_picture_qt.h"
#include "hostapp/map_view.h"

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
  auto* status = new QLabel(this);
  status->setObjectName("status");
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
  int coloured = 0, withoutShape = 0, withoutValue = 0;
  const auto& objects = picture_.layer().objects;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (picture_.colours()[i] != kNoColour) ++coloured;
    if (!objects[i].hasShape()) ++withoutShape;
    if (!objects[i].hasValue()) ++withoutValue;
  }
  return QString("%1 objects coloured, %2 without shape, %3 without value")
      .arg(coloured)
      .arg(withoutShape)
      .arg(withoutValue);
}

void MapWindow::showStatus() {
  auto* status = findChild<QLabel*>("status");
  status->setText(message_.isEmpty() ? countsText() : countsText() + " — " + message_);
}

}  // namespace tintora
