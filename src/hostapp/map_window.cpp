/*
 * Frames the map view with a tool bar and a status line, and runs the export. The view refers to
 * the same picture the window recolours, so a change of colours needs only a repaint and a new
 * status text. An export goes from the file dialog through ExportSettings to exportTo, whose
 * outcome, good or bad, ends up in the status line through setMessage.
 */
#include "hostapp/map_window.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "hostapp/map_exchange.h"
#include "hostapp/map_export_qt.h"
#include "hostapp/map_picture_qt.h"
#include "hostapp/map_view.h"

#include <optional>

namespace tintora {

// The view keeps a reference to `picture`, so the picture must outlive this window.
MapWindow::MapWindow(MapPicture& picture, QWidget* parent)
    : QMainWindow(parent), picture_(picture), view_(new MapView(picture, this)) {
  setObjectName("map");
  setWindowTitle("Tintora map host");
  setCentralWidget(view_);
  auto* tools = addToolBar("Map");
  tools->setObjectName("tools");
  tools->setMovable(false);
  // The window's only tool bar: its entry in the context menu would hide it for good.
  tools->toggleViewAction()->setVisible(false);
  recolour_ = tools->addAction("Recolour…", this, &MapWindow::recolourRequested);
  recolour_->setObjectName("recolour");
  recolour_->setToolTip("Run Tintora again on the same data");
  auto* whole = tools->addAction("Whole map", view_, &MapView::showWholeMap);
  whole->setObjectName("wholeMap");
  auto* exporting = tools->addAction("Export…", this, &MapWindow::askForExport);
  exporting->setObjectName("export");
  exporting->setToolTip("Write the map or its legend as a PNG picture, an SVG drawing or a CSV table");
  auto* status = new QLabel(this);
  // showStatus finds the label by this name, so the name has to be set before the call that ends
  // the constructor.
  status->setObjectName("status");
  // A long line is cut rather than widening the window past a small screen; its tooltip has it all.
  status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusBar()->addWidget(status, 1);
  showStatus();
}

// The counts in the status line depend on the colours, and the view does not notice a changed
// picture by itself, so both are refreshed here. The last message stays.
void MapWindow::setColours(std::vector<int32_t> colours) {
  picture_.setColours(std::move(colours));
  showStatus();
  view_->update();
}

// The message stays behind the counts until another replaces it; an empty one removes it.
void MapWindow::setMessage(const QString& message) {
  message_ = message;
  showStatus();
}

void MapWindow::setRecolourEnabled(bool enabled) {
  recolour_->setEnabled(enabled);
}

QString MapWindow::countsText() const {
  // The qualified name is needed: the member function of the same name hides the free one.
  return QString::fromStdString(tintora::countsText(picture_.layer(), &picture_.colours()));
}

void MapWindow::showStatus() {
  auto* status = findChild<QLabel*>("status");
  QString text = countsText();
  if (!picture_.layer().projection.empty()) text += "; " + QString::fromStdString(picture_.layer().projection);
  status->setText(message_.isEmpty() ? text : text + " — " + message_);
  status->setToolTip(status->text());
}

// Exports at the size on screen: the view's size in layout pixels, with the resolution raised by
// the screen's pixel ratio. A ratio of 1.5 gives 144 dpi, a scale of 1.5.
bool MapWindow::exportTo(const QString& path, bool legendOnly) {
  return exportTo(path, legendOnly, view_->size(), int(std::lround(kLayoutDpi * devicePixelRatioF())));
}

// `error` carries the result through the chain below: empty at the end means written. The missing
// kind is tested first because the later branches dereference `kind`, and a PNG's size is checked
// before anything is exported.
bool MapWindow::exportTo(const QString& path, bool legendOnly, const QSize& box, int dpi) {
  const std::optional<MapExport> kind = exportKindOf(path, legendOnly);
  const double scale = dpi / double(kLayoutDpi);
  const bool map = kind == MapExport::Png || kind == MapExport::Svg;
  // Only a map is trimmed to its shape; a legend gets the box as given.
  const QSize size = map ? picture_.fittedSize(box) : box;
  QString error;
  if (!kind)
    error = "cannot write " + path + ": the name should end in .png, .svg or .csv";
  else if (kind == MapExport::Png && !(error = pictureProblem(size, scale)).isEmpty())
    error = "cannot write " + path + ": " + error;
  else if (exportMap(picture_, *kind, path, size, scale, error))
    error.clear();
  setMessage(error.isEmpty() ? "written to " + path : error);
  return error.isEmpty();
}

namespace {

// Asks the picture's size (in pixels of the 96-dpi layout, the map trimmed to its shape within it)
// and its resolution, and says what that makes.
class ExportSettings : public QDialog {
 public:
  // Starts from the given box and resolution; a value outside a spin box's range is moved to the
  // nearer end.
  ExportSettings(const MapPicture& picture, const QSize& box, int dpi, bool legendOnly, QWidget* parent)
      : QDialog(parent), picture_(picture), legendOnly_(legendOnly) {
    setObjectName("exportSettings");
    setWindowTitle("Export size");
    auto* form = new QFormLayout(this);
    auto spin = [&](const char* name, int low, int high, int value, const QString& suffix) {
      auto* box = new QSpinBox(this);
      box->setObjectName(name);
      box->setRange(low, high);
      box->setValue(value);
      box->setSuffix(suffix);
      // Connected after setValue, so describe() cannot run while the other boxes and the result
      // label are still unset. The constructor calls it once at its end instead.
      connect(box, &QSpinBox::valueChanged, this, &ExportSettings::describe);
      return box;
    };
    width_ = spin("exportWidth", kLeastPictureSize.width(), 20000, box.width(), " px");
    height_ = spin("exportHeight", kLeastPictureSize.height(), 20000, box.height(), " px");
    dpi_ = spin("exportDpi", 72, 1200, dpi, " dpi");
    // For a legend only the width is described, so the height cannot be edited, though box() still
    // returns it.
    height_->setEnabled(!legendOnly);
    form->addRow("Width", width_);
    form->addRow("Height", height_);
    form->addRow("Resolution", dpi_);
    result_ = new QLabel(this);
    result_->setObjectName("exportResult");
    form->addRow(result_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    describe();
  }
  QSize box() const { return {width_->value(), height_->value()}; }
  int dpi() const { return dpi_->value(); }

 private:
  // Runs again at every change of a spin box. Resolution changes the pixels but not the inches: a
  // width of 960 is 10.0 in at any dpi, and makes 1920 pixels at 192 dpi.
  void describe() {
    const QSize size = legendOnly_ ? QSize(width_->value(), 0) : picture_.fittedSize(box());
    const QSize pixels = size * (dpi() / double(kLayoutDpi));
    const auto inches = [](int layoutPixels) { return QString::number(layoutPixels / double(kLayoutDpi), 'f', 1); };
    result_->setText(legendOnly_ ? QString("%1 pixels, %2 in wide").arg(pixels.width()).arg(inches(size.width()))
                                 : QString("%1 × %2 pixels, %3 × %4 in")
                                       .arg(pixels.width())
                                       .arg(pixels.height())
                                       .arg(inches(size.width()), inches(size.height())));
  }

  const MapPicture& picture_;
  bool legendOnly_;
  QSpinBox* width_;
  QSpinBox* height_;
  QSpinBox* dpi_;
  QLabel* result_;
};

}  // namespace

// Asks for a path and kind, then for a size where the kind has one. Cancelling either dialog
// writes nothing and leaves the status line as it was.
void MapWindow::askForExport() {
  const QString map = "Map as PNG picture (*.png)", mapSvg = "Map as SVG drawing (*.svg)",
                legendPng = "Legend as PNG picture (*.png)", legendSvg = "Legend as SVG drawing (*.svg)",
                legendCsv = "Legend as CSV table (*.csv)";
  QString chosen;
  QString path = QFileDialog::getSaveFileName(this, "Export the map", "map.png",
                                                    QStringList{map, mapSvg, legendPng, legendSvg, legendCsv}.join(";;"),
                                                    &chosen);
  if (path.isEmpty()) return;
  // A bare name takes the chosen kind's ending, as the system's dialogs give it.
  if (QFileInfo(path).suffix().isEmpty()) path += chosen.mid(chosen.lastIndexOf("*.") + 1).chopped(1);
  // The filter tells a legend from a map, since .png and .svg serve both. It is compared with the
  // very strings given to the dialog, so they must stay the same.
  const bool legendOnly = chosen == legendPng || chosen == legendSvg || chosen == legendCsv;
  const int screenDpi = int(std::lround(kLayoutDpi * devicePixelRatioF()));
  // A table has no size or resolution to ask for, so the settings dialog is skipped.
  if (exportKindOf(path, legendOnly) == MapExport::LegendCsv) {
    exportTo(path, true);
    return;
  }
  // The view's size and the screen's resolution are offered first, the same values the shorter
  // exportTo uses.
  ExportSettings settings(picture_, view_->size(), screenDpi, legendOnly, this);
  if (settings.exec() != QDialog::Accepted) return;
  exportTo(path, legendOnly, settings.box(), settings.dpi());
}

void MapWindow::showWithinScreen() {
  // Within the area the screen leaves to windows (less a title bar's room), at any scale factor.
  const QRect available = screen()->availableGeometry();
  constexpr int kFrameRoom = 40;
  // Leaves 20 pixels of width and 40 of height free: on an available area of 1366 × 728 the window
  // gets at most 1346 × 688.
  const QSize wanted = sizeHint().boundedTo(available.size() - QSize(kFrameRoom / 2, kFrameRoom));
  // The minimum size may use up that room again, but the available area has the last word.
  resize(wanted.expandedTo(minimumSizeHint()).boundedTo(available.size()));
  // Half of the room goes to the left and above: 10 pixels right of and 20 below the area's
  // corner.
  QRect frame(available.topLeft() + QPoint(kFrameRoom / 4, kFrameRoom / 2), size());
  move(std::max(available.left(), frame.left()), std::max(available.top(), frame.top()));
  show();
}

}  // namespace tintora
