#include "browser/lut_browser_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "browser/color_bar_row_widget.h"
#include "util/bridge_qt.h"
#include "util/geometry_qt.h"
#include "util/keyboard_qt.h"
#include "util/misc_files.h"
#include "util/runtime_error.h"
#include "util/window_place_qt.h"

namespace tintora {

namespace {

QRect pixels(const LutBrowser::Rect& r) {
  return twipsRect(r.left, r.top, r.width, r.height);
}
int toTwips(int pixels) {
  return pixels * 15;
}

const QSize kFrameAllowance(8, 32);

// The rows a block of the panel holds (see addRowWidget).
constexpr std::size_t kRowsPerBlock = 64;

// One notch of the wheel over the panel moves it by a row.
constexpr int kWheelStepTwips = ColorBarRow::kHeight;

}  // namespace

LutBrowserWindow::LutBrowserWindow(QWidget* owner) : QDialog(owner) {
  setObjectName("LUTBrowser");
  setWindowTitle("LUT Browser");
  resize(twipsSize(LutBrowser::kInnerWidth, LutBrowser::kInnerHeight));
  setSizeGripEnabled(false);
  // The design's geometry was made for an 8-point font.
  QFont designFont = font();
  designFont.setPointSize(8);
  setFont(designFont);

  driveList_ = new QComboBox(this);
  driveList_->setObjectName("DriveList");
  dirList_ = new QListWidget(this);
  dirList_->setObjectName("DirList");
  dirList_->setUniformItemSizes(true);
  fileList_ = new QListWidget(this);
  fileList_->setObjectName("FileList");
  fileList_->setUniformItemSizes(true);
  fileType_ = new QComboBox(this);
  fileType_->setObjectName("FileType");
  for (const char* type : LutBrowser::kFileTypes) fileType_->addItem(type);

  const QColor panelColor = palette().color(QPalette::WindowText);  // the system's menu-text colour
  frame_ = new QWidget(this);
  frame_->setObjectName("RowColContainerSup");
  frame_->setAutoFillBackground(true);
  QPalette panelPalette = frame_->palette();
  panelPalette.setColor(QPalette::Window, panelColor);
  frame_->setPalette(panelPalette);
  frame_->installEventFilter(this);
  content_ = new QWidget(frame_);
  content_->setObjectName("RowColContainer");
  content_->setAutoFillBackground(true);
  content_->setPalette(panelPalette);
  hScroll_ = new QScrollBar(Qt::Horizontal, frame_);
  hScroll_->setObjectName("HScroll1");
  vScroll_ = new QScrollBar(Qt::Vertical, frame_);
  vScroll_->setObjectName("VScroll1");
  // The scroll bars keep the window's own colours, not the panel's dark ground.
  hScroll_->setPalette(palette());
  vScroll_->setPalette(palette());

  optionFrame_ = new QGroupBox("Display / Apply Options", this);
  optionFrame_->setObjectName("OptionFrame");
  const struct {
    const char* name;
    const char* caption;
    const char* tip;
    LutBrowser::Rect rect;
  } options[] = {
      {"Option1",
       "Clip data to colors",
       "Data outside the LUT range, will be colorized as nodata",
       {240, 240, 1695, 195}},
      {"Option2",
       "Clip color to data ",
       "Upper and lower colors will be extended to out range data",
       {1920, 240, 1815, 195}},
      {"Option3", "Warp to Fit current data", "Colors applied as percentiles of the data", {3600, 240, 2175, 195}},
  };
  for (int i = 0; i < 3; ++i) {
    options_[i] = new QRadioButton(options[i].caption, optionFrame_);
    options_[i]->setObjectName(options[i].name);
    options_[i]->setToolTip(options[i].tip);
    options_[i]->setGeometry(pixels(options[i].rect));
  }
  // The captions are wider in this toolkit's fonts than in the design's: each option keeps its
  // design place unless the caption before it needs the room.
  int nextLeft = 0;
  for (QRadioButton* option : options_) {
    QRect place = option->geometry();
    place.setWidth(std::max(place.width(), option->sizeHint().width()));
    place.setHeight(std::max(place.height(), option->sizeHint().height()));
    place.moveLeft(std::max(place.left(), nextLeft));
    option->setGeometry(place);
    nextLeft = place.right() + 7;
  }
  for (int i = 0; i < 3; ++i) {
    connect(options_[i], &QRadioButton::clicked, this,
            [this, i] { runGuarded([this, i] { model_.Option_Click(static_cast<int16_t>(i)); }); });
  }
  options_[0]->setChecked(true);

  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("Cancel");
  cancel_->setAutoDefault(false);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    runGuarded([this] { model_.Cancel_Click(); });
    hideWhenFinished();
  });

  connect(driveList_, &QComboBox::activated, this,
          [this](int index) { runGuarded([&] { model_.DriveList_Change(static_cast<std::size_t>(index)); }); });
  connect(dirList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    runGuarded([&] { model_.DirList_Open(static_cast<std::size_t>(dirList_->row(item))); });
  });
  connect(fileList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    runGuarded([&] { model_.FileList_Click(static_cast<std::size_t>(fileList_->row(item))); });
  });
  // A LUT saved with the classes that made it can have them made again on the current data.
  fileList_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fileList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { fileMenu(at); });
  connect(fileType_, &QComboBox::activated, this,
          [this](int index) { runGuarded([&] { model_.FileType_Change(static_cast<std::size_t>(index)); }); });
  connect(hScroll_, &QScrollBar::valueChanged, this,
          [this](int value) { runGuarded([&] { model_.HScroll_Change(value); }); });
  connect(vScroll_, &QScrollBar::valueChanged, this,
          [this](int value) { runGuarded([&] { model_.VScroll_Change(value); }); });

  model_.rowAdded = [this](std::size_t index) { addRowWidget(index); };
  model_.layoutChanged = [this] { applyLayout(); };
  model_.listsChanged = [this] { fillLists(); };

  addRowWidget(0);
  applyLayout();
  giveAccessKeys(this);
  // The window's load.
  runGuarded([this] {
    FormOnTop(this, true);
    model_.Form_Load();
  });
}

LutBrowserWindow::~LutBrowserWindow() {
  // The rows show models that die with model_, before the base class deletes its children.
  qDeleteAll(rowWidgets_);
  rowWidgets_.clear();
  model_.rowAdded = nullptr;
  model_.layoutChanged = nullptr;
  model_.listsChanged = nullptr;
}

void LutBrowserWindow::fitInto(const QRect& available) {
  if (available.isEmpty()) return;
  // Room for the title bar and the frame, which the window's own size does not include.
  const QRect room = available.adjusted(0, 0, -kFrameAllowance.width(), -kFrameAllowance.height());
  const QSize fitted = size().boundedTo(room.size());
  if (fitted != size()) resize(fitted);
  move(std::clamp(x(), room.left(), std::max(room.left(), room.right() - width() + 1)),
       std::clamp(y(), room.top(), std::max(room.top(), room.bottom() - height() + 1)));
}

std::optional<LutBrowser::Choice> LutBrowserWindow::choose() {
  if (const QScreen* s = screen()) {
    // Over the editor it works for, inside the screen.
    if (const QWidget* owner = parentWidget())
      move(placeOverEditor(s->availableGeometry(), owner->frameGeometry(), size() + frameExtra(this)).topLeft());
    fitInto(s->availableGeometry());
  }
  model_.beginShowing();
  exec();
  return model_.choice();
}

void LutBrowserWindow::fileMenu(const QPoint& at) {
  if (QListWidgetItem* item = fileList_->itemAt(at)) fileList_->setCurrentItem(item);
  const int row = fileList_->currentRow();
  QMenu menu(this);
  menu.setObjectName("FileMenu");
  QAction* again = menu.addAction("Classify again");
  again->setObjectName("ClassifyAgain");
  again->setEnabled(row >= 0 && model_.canClassifyAgain(static_cast<std::size_t>(row)));
  giveAccessKeys(&menu);
  if (menu.exec(fileList_->viewport()->mapToGlobal(at)) != again) return;
  runGuarded([&] { model_.ClassifyAgain_Click(static_cast<std::size_t>(row)); });
  hideWhenFinished();
}

void LutBrowserWindow::hideWhenFinished() {
  // Hidden, not closed: the rows, folder and option stay for the next showing.
  if (model_.finished()) done(QDialog::Accepted);
}

void LutBrowserWindow::addRowWidget(std::size_t index) {
  // Rows sit in blocks of kRowsPerBlock: Qt's repaint bookkeeping walks a widget's siblings, and a
  // style file brings thousands of rows.
  const std::size_t block = index / kRowsPerBlock;
  while (rowBlocks_.size() <= block) {
    auto* next = new QWidget(content_);
    next->setObjectName("RowBlock");
    next->show();
    rowBlocks_.push_back(next);
  }
  auto* row = new ColorBarRowWidget(model_.rowModel(index), rowBlocks_[block]);
  // The rows form one control array: one name, told apart by their index.
  row->setObjectName("ColorTableRow1");
  row->setProperty("index", static_cast<qulonglong>(index));
  connect(row, &ColorBarRowWidget::selectClicked, this, [this] { hideWhenFinished(); });
  rowWidgets_.push_back(row);
}

void LutBrowserWindow::applyLayout() {
  driveList_->setGeometry(pixels(model_.driveList));
  dirList_->setGeometry(pixels(model_.dirList));
  fileList_->setGeometry(pixels(model_.fileList));
  fileType_->setGeometry(pixels(model_.fileTypeList));
  frame_->setGeometry(pixels(model_.frame));
  content_->setGeometry(pixels(model_.content));
  QRect options = pixels(model_.optionFrame);
  options.setWidth(std::max(options.width(), options_[2]->geometry().right() + 8));  // room for the captions
  optionFrame_->setGeometry(options);
  cancel_->setGeometry(pixels(model_.cancel));
  // A row's place and visibility change only while it is the last one (the template row is shown
  // for the first file, a new row placed below it): a file of thousands of ramps adds its rows one by
  // one, each addition laying the window out again, and the rows above stay as they are.
  const std::size_t rows = std::min(rowWidgets_.size(), model_.rowCount());
  for (std::size_t i = placedRows_ > 0 ? placedRows_ - 1 : 0; i < rows; ++i) {
    const LutBrowser::Row& row = model_.row(i);
    QWidget* block = rowBlocks_[i / kRowsPerBlock];
    const QRect first = pixels(model_.row(i / kRowsPerBlock * kRowsPerBlock).rect);
    block->setGeometry(0, first.top(), content_->width(), std::max(0, content_->height() - first.top()));
    rowWidgets_[i]->setGeometry(pixels(row.rect).translated(0, -first.top()));
    rowWidgets_[i]->setVisible(row.visible);
  }
  placedRows_ = rows;
  const struct {
    QScrollBar* bar;
    const LutBrowser::ScrollBar& state;
  } bars[] = {{hScroll_, model_.hScroll}, {vScroll_, model_.vScroll}};
  for (const auto& b : bars) {
    // Pushing the model's values must not come back as a scroll.
    const QSignalBlocker blocker(b.bar);
    b.bar->setGeometry(pixels(b.state.rect));
    b.bar->setRange(0, b.state.maximum);
    b.bar->setPageStep(b.state.largeChange);
    b.bar->setSingleStep(b.state.smallChange);
    b.bar->setValue(b.state.value);
    b.bar->setVisible(b.state.visible);
    b.bar->raise();
  }
}

void LutBrowserWindow::fillLists() {
  {
    const QSignalBlocker blocker(driveList_);
    driveList_->clear();
    int current = -1;
    for (std::size_t i = 0; i < model_.drives().size(); ++i) {
      driveList_->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), qText(model_.drives()[i]));
      if (model_.drives()[i] == model_.drive()) current = static_cast<int>(i);
    }
    driveList_->setCurrentIndex(current);
  }
  dirList_->clear();
  const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  int currentRow = 0;
  for (std::size_t i = 0; i < model_.folders().size(); ++i) {
    const FolderEntry& e = model_.folders()[i];
    auto* item = new QListWidgetItem(e.open ? openIcon : closedIcon, QString(e.depth * 2, ' ') + qText(e.label));
    item->setToolTip(qText(e.path));
    dirList_->addItem(item);
    if (e.open) currentRow = static_cast<int>(i);
  }
  dirList_->setCurrentRow(currentRow);
  fileList_->clear();
  QStringList names;
  names.reserve(static_cast<int>(model_.files().size()));
  for (std::size_t i = 0; i < model_.files().size(); ++i) names << qText(model_.fileLabel(i));
  fileList_->addItems(names);
  const QSignalBlocker blocker(fileType_);
  fileType_->setCurrentIndex(static_cast<int>(model_.fileType()));
}

void LutBrowserWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  runGuarded([this] { model_.Form_Resize(toTwips(width()), toTwips(height()), isMinimized()); });
}

void LutBrowserWindow::closeEvent(QCloseEvent* event) {
  // The close box unloads the window: the next opening starts again from myLuts with no rows.
  unloadRequested_ = true;
  QDialog::closeEvent(event);
}

void LutBrowserWindow::reject() {
  cancel_->click();
}

bool LutBrowserWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == frame_ && event->type() == QEvent::Wheel && vScroll_->isVisible()) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const int notches = wheel->angleDelta().y() / 120;
    if (notches != 0) vScroll_->setValue(vScroll_->value() - notches * kWheelStepTwips);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tintora
