#include "editorwindows/editor_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "controls/color_picker_widget.h"
#include "editor/color_bar_view.h"
#include "editor/graph_view.h"
#include "editor/row_table_view.h"
#include "editorwindows/classes_window.h"
#include "editorwindows/details_panel_window.h"
#include "editorwindows/ramp_menu_qt.h"
#include "util/bridge_qt.h"
#include "util/geometry_qt.h"
#include "util/keyboard_qt.h"
#include "util/milestones_qt.h"
#include "util/misc_files.h"
#include "util/pixmap_qt.h"
#include "util/runtime_error.h"
#include "util/window_place_qt.h"

namespace tintora {

namespace {
// The windows alive now, for the window service to find an editor's window by.
std::vector<EditorWindow*>& openWindows() {
  static std::vector<EditorWindow*> windows;
  return windows;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setGeometry(geometry);
  b->setAutoDefault(false);
  return b;
}
}  // namespace

QPixmap EditorWindow::browserPicture(int size) {
  return paintedPixmap(size, [](QPainter& p, qreal s) {
    // An open folder with three colour bars: the saved LUTs.
    p.setPen(QPen(QColor(90, 70, 20), s / 16));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(s * 0.08, s * 0.2, s * 0.84, s * 0.68));
    const QColor bars[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 80, 200)};
    for (int i = 0; i < 3; ++i) {
      QLinearGradient ramp(s * 0.2, 0, s * 0.8, 0);
      ramp.setColorAt(0, Qt::black);
      ramp.setColorAt(1, bars[i]);
      p.setPen(Qt::NoPen);
      p.setBrush(ramp);
      p.drawRect(QRectF(s * 0.2, s * (0.32 + 0.17 * i), s * 0.6, s * 0.11));
    }
  });
}

QPixmap EditorWindow::savePicture(int size) {
  return paintedPixmap(size, [](QPainter& p, qreal s) {
    // A diskette.
    p.setPen(QPen(QColor(20, 30, 60), s / 16));
    p.setBrush(QColor(60, 90, 170));
    p.drawRect(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(s * 0.28, s * 0.12, s * 0.44, s * 0.28));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.24, s * 0.56, s * 0.52, s * 0.32));
  });
}

EditorWindow::EditorWindow(LutEditor& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName("lut");
  setWindowTitle(qText(model_.caption()));
  setFixedSize(twipsSize(8220, 4710));
  // The designed captions were laid out for an 8-point face: keep them inside their boxes.
  QFont face = font();
  face.setPixelSize(11);
  setFont(face);

  buildViews();
  buildButtons();
  buildSideControls();
  giveAccessKeys(this);
  setTabOrderByLayout(this);
  model_.viewChanged = [this](unsigned what) { modelChanged(what); };
  openWindows().push_back(this);
  modelChanged(~0u);
}

// The designed views of the editor: the row table, the graph, the colour bar and the read-out.
void EditorWindow::buildViews() {
  rows_ = new RowTableView(model_, this);
  rows_->setGeometry(twipsRect(30, 15, 3135, 4320));
  graph_ = new GraphView(model_, this);
  graph_->setGeometry(twipsRect(3570, 660, 4395, 2730));
  colorBar_ = new ColorBarView(model_, this);
  connect(graph_, &GraphView::logAxisChanged, colorBar_, &ColorBarView::setLogAxis);
  colorBar_->setGeometry(twipsRect(3570, 3585, 4410, 330));
  xtxt_ = new QLineEdit(this);
  xtxt_->setObjectName("Xtxt");
  xtxt_->setGeometry(twipsRect(7215, 3105, 750, 285));
  xtxt_->setStyleSheet("QLineEdit { background-color: #E0E0E0; }");
}

// The bottom row (the buttons, the no-data swatch, "Individual values") and the undo keys, each
// forwarding to one editor operation; made in the design's order, which the focus chain follows.
void EditorWindow::buildButtons() {
  auto* browse = makeButton(this, "OpenBrowser", QString(), twipsRect(3600, 4200, 495, 375));
  browse->setIcon(QIcon(browserPicture(48)));
  browse->setIconSize(QSize(18, 18));
  auto* save = makeButton(this, "cmdSave", QString(), twipsRect(4200, 4200, 495, 375));
  save->setIcon(QIcon(savePicture(48)));
  save->setIconSize(QSize(18, 18));
  auto* reset = makeButton(this, "Command1", "Reset", twipsRect(5415, 4200, 735, 360));
  auto* cancel = makeButton(this, "Cancel", "Cancel", twipsRect(6240, 4200, 855, 360));
  auto* ok = makeButton(this, "OK", "OK", twipsRect(7170, 4200, 780, 360));
  // Enter; a value box being typed in keeps it to take its value (ColorTableRowWidget).
  ok->setDefault(true);

  noData_ = new ColorPickerWidget(&model_.NoDataColor, this);
  noData_->setObjectName("NoDataColor");
  noData_->setGeometry(twipsRect(120, 4440, 1695, 180));
  auto* label = new QLabel("NO DATA", this);
  label->setObjectName("Label1");
  label->setGeometry(twipsRect(600, 4440, 825, 270));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  indiv_ = new QCheckBox("Individual values", this);
  indiv_->setObjectName("Indiv");
  indiv_->setGeometry(twipsRect(1650, 4440, 1530, 240));
  // Where the caption needs more room than the design gave it, the box grows into the free space
  // before the browser button rather than cutting its caption.
  indiv_->resize(qBound(indiv_->width(), indiv_->sizeHint().width(), twips(3600 - 1650) - 2), indiv_->height());

  browse->setToolTip("Open the saved LUTs and take one, fitted to the data");
  save->setToolTip("Save this LUT to a file");

  auto guarded = [](auto operation) { return [operation] { runGuarded(operation); }; };
  // Undo and redo of the edits (a value box being typed in keeps these keys for its own text).
  auto* undo = new QShortcut(QKeySequence::Undo, this);
  connect(undo, &QShortcut::activated, this, guarded([this] { model_.undo(); }));
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
    auto* redo = new QShortcut(keys, this);
    connect(redo, &QShortcut::activated, this, guarded([this] { model_.redo(); }));
  }
  connect(browse, &QPushButton::clicked, this, guarded([this] { model_.OpenBrowser_Click(); }));
  connect(save, &QPushButton::clicked, this, guarded([this] { model_.cmdSave_Click(); }));
  connect(reset, &QPushButton::clicked, this, guarded([this] { model_.Command1_Click(); }));
  connect(cancel, &QPushButton::clicked, this, guarded([this] { model_.Cancel_Click(); }));
  connect(ok, &QPushButton::clicked, this, guarded([this] { model_.OK_Click(); }));
  connect(indiv_, &QCheckBox::clicked, this, guarded([this] { model_.Indiv_Click(); }));
}

// What the design had no room for: the details toggle and "Classes…" above the graph, and the
// graph's own menu.
void EditorWindow::buildSideControls() {
  // The details open beside the window, which keeps its designed size; the toggle sits in the free
  // corner above the graph.
  detailsToggle_ = new QToolButton(this);
  detailsToggle_->setObjectName("DetailsToggle");
  detailsToggle_->setGeometry(twipsRect(7740, 330, 225, 270));
  detailsToggle_->setText(QString::fromUtf8("\xc2\xbb"));
  detailsToggle_->setCheckable(true);
  detailsToggle_->setToolTip("Details: objects per interval, colour-vision previews, checks (Ctrl+D)");
  connect(detailsToggle_, &QToolButton::clicked, this, [this] { toggleDetails(); });
  auto* detailsKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
  connect(detailsKey, &QShortcut::activated, this, [this] { toggleDetails(); });

  // Classes: a button in the free space above the graph beside the details toggle, Ctrl+K and the
  // graph's menu; and the graph's histogram, a choice kept for the run.
  auto* classesButton =
      makeButton(this, "cmdClasses", QString::fromUtf8("Classes\xe2\x80\xa6"), twipsRect(6540, 315, 1140, 300));
  classesButton->setToolTip("Classes: equal interval, quantiles, natural breaks and more, with their colours (Ctrl+K)");
  connect(classesButton, &QPushButton::clicked, this, [this] { openClasses(); });
  auto* classesAction = new QAction(QString::fromUtf8("Classes\xe2\x80\xa6"), this);
  classesAction->setObjectName("ClassesAction");
  classesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  connect(classesAction, &QAction::triggered, this, [this] { openClasses(); });
  addAction(classesAction);
  graph_->addAction(classesAction);
  auto* histogram = new QAction("Histogram", this);
  histogram->setObjectName("HistogramAction");
  histogram->setCheckable(true);
  histogram->setToolTip("Objects in bins (Freedman-Diaconis) behind the tabs, with the stops as class bounds");
  histogram->setChecked(graph_->histogram());
  connect(histogram, &QAction::toggled, graph_, &GraphView::setHistogram);
  // The default (on for more values than the graph has pixels) shows as the entry's check mark.
  connect(graph_, &GraphView::histogramShown, histogram, [histogram](bool on) {
    const QSignalBlocker keep(histogram);
    histogram->setChecked(on);
  });
  graph_->addAction(histogram);
  // The ramp's transforms, "Blend in…" offering the interval under the pointer first.
  graph_->setMenuEntries(
      [this](QMenu& menu, int interval) { addRampTransformEntries(menu, model_, model_, this, interval); });
}

EditorWindow::~EditorWindow() {
  model_.viewChanged = nullptr;
  std::erase(openWindows(), this);
}

EditorWindow* EditorWindow::of(const LutEditor& model) {
  for (EditorWindow* w : openWindows())
    if (&w->model_ == &model) return w;
  return nullptr;
}

void EditorWindow::showModal() {
  FormOnTop(this, true);
  noteFirstFrame(this, "editor-shown");
  exec();
}

DetailsPanelWindow* EditorWindow::details() {
  if (!details_) details_ = new DetailsPanelWindow(model_, model_, this);
  return details_;
}

ClassesWindow* EditorWindow::classes() {
  if (!classes_) classes_ = new ClassesWindow(model_, model_, model_, graph_, this);
  return classes_;
}

void EditorWindow::toggleDetails() {
  details();
  if (details_->isVisible()) {
    details_->hide();
  } else {
    // Beside the window where the screen has room, else over the graph side (util/window_place_qt),
    // at its preferred width (the interval table's columns need it) where the screen has it.
    if (const QScreen* screen = this->screen()) {
      // An explicit minimum lets the panel's layout squeeze below its own on a small screen.
      details_->setMinimumSize(
          details_->minimumSizeHint().boundedTo(screen->availableGeometry().size() - frameExtra(details_)));
    }
    placeBesideEditor(details_, this, {classes_}, details_->preferredSize());
    details_->show();
  }
  detailsToggle_->setChecked(details_->isVisible());
  detailsToggle_->setText(QString::fromUtf8(details_->isVisible() ? "\xc2\xab" : "\xc2\xbb"));
}

void EditorWindow::openClasses() {
  runGuarded([this] { classes()->open(); });
}

void EditorWindow::modelChanged(unsigned what) {
  if (details_) details_->modelChanged(what);
  if (classes_) classes_->modelChanged(what);
  rows_->modelChanged(what);
  graph_->modelChanged(what);
  colorBar_->modelChanged(what);
  if (what & LutEditor::kReadouts) xtxt_->setText(qText(model_.xText()));
  if (what & LutEditor::kNoData) noData_->update();
  if (what & LutEditor::kRows) indiv_->setChecked(model_.individualMark());
  if (what & LutEditor::kPreview) noData_->setPreview(model_.preview());
  if (what & (LutEditor::kCaption | LutEditor::kPreview)) {
    QString title = qText(model_.caption());
    if (model_.preview() != Vision::Normal) title += QString(" - preview: ") + visionName(model_.preview());
    setWindowTitle(title);
  }
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  runGuarded([this] { model_.closeRequested(); });
}

void EditorWindow::reject() {
  runGuarded([this] { model_.closeRequested(); });
}

}  // namespace tintora
