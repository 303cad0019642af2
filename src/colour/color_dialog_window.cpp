/*
 * Presents a colour picker whose values live in a separate model. Clicks, typing, bar moves, timer
 * ticks and filtered mouse presses become calls on model_, which answers by raising `changed`;
 * that runs showModel, which copies the model's state back into the widgets. Boxes and bars are
 * written with their signals blocked, so the copy does not return as input. choose sets the
 * colour, runs the dialog modally and returns the model's choice, while showEvent fills the
 * displays in between. The sampling timers start and stop in showModel, from the intervals the
 * model reports.
 */
#include "colour/color_dialog_window.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "colour/palette.h"
#include "lut/channels_qt.h"
#include "lut/color_eval.h"
#include "util/bridge_qt.h"
#include "util/keyboard_qt.h"
#include "util/misc_files.h"
#include "util/runtime_error.h"
#include "util/services_qt.h"

namespace tintora {

namespace {

using Box = ColorDialogModel::Box;

constexpr QSize kClientSize(162, 321);
constexpr int kCellSize = 17;
constexpr int kCellPitch = 16;  // neighbouring cells overlap by one pixel
// Vertically the grid fills its 97-pixel panel evenly: 8 + 4 x 16 + 17 = 89, which leaves the same
// 8 pixels below the last row.
constexpr int kCellMargin = 8;
const char* const kCellTip =
    "Enlargement of the 5x5 area under the pointer.  If you are reading this, you are getting color feedback!";

// Frames and labels paint from Window and WindowText, line edits from Base and Text, so setting
// both pairs lets one helper serve either kind. Starting from the widget's own palette keeps its
// other roles. A label or frame shows the colour only if its background is filled automatically.
void setBackground(QWidget* widget, int32_t back, int32_t text) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, qColorOf(back));
  palette.setColor(QPalette::Base, qColorOf(back));
  palette.setColor(QPalette::WindowText, qColorOf(text));
  palette.setColor(QPalette::Text, qColorOf(text));
  widget->setPalette(palette);
}

QFont courier(bool bold) {
  QFont font("Courier New");
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(12);
  font.setBold(bold);
  return font;
}

// The pick button: an eyedropper.
QIcon pickIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The shape is drawn upright around the origin, then moved to the centre and turned. The point
  // at (0, 14) lands near (6, 26), at the lower left.
  p.translate(16, 16);
  p.rotate(45);
  p.setPen(QPen(QColor(40, 40, 40), 1.5));
  p.setBrush(QColor(60, 60, 60));
  p.drawRoundedRect(QRectF(-4.5, -14, 9, 8), 2, 2);  // bulb
  p.setBrush(QColor(200, 220, 240));
  p.drawRect(QRectF(-3, -6, 6, 14));  // barrel
  QPainterPath tip;
  tip.moveTo(-3, 8);
  tip.lineTo(3, 8);
  tip.lineTo(0, 14);
  tip.closeSubpath();
  p.setBrush(QColor(220, 40, 40));
  p.drawPath(tip);
  return QIcon(pixmap);
}

// The 5 x 5 button: a grid with a marked centre.
QIcon areaIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  for (int i = 0; i < 25; ++i) {
    // Since 7 x 5 is a multiple of 5, the shade depends only on the column: 90, 150, 210, 120, 180
    // from left to right. The largest, 210, still keeps shade + 20 within a colour channel.
    const int shade = 90 + 30 * ((i * 7) % 5);
    p.fillRect(QRect(3 + 5 * (i % 5), 3 + 5 * (i / 5), 5, 5),
               i == 12 ? QColor(220, 40, 40) : QColor(shade, shade + 20, 255 - shade));
  }
  p.setPen(QColor(40, 40, 40));
  p.drawRect(QRect(2, 2, 26, 26));
  return QIcon(pixmap);
}

}  // namespace

QIcon ColorDialogWindow::windowIcon() {
  // A colour wheel: six hue sectors around a white centre.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QColor hues[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta};
  for (int i = 0; i < 6; ++i) {
    p.setBrush(hues[i]);
    // drawPie counts in sixteenths of a degree, anticlockwise from three o'clock. Starting at 90
    // with a negative span puts red first after twelve o'clock and the other hues clockwise from
    // it.
    p.drawPie(QRectF(2, 2, 28, 28), (90 - 60 * i) * 16, -60 * 16);
  }
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(11, 11, 10, 10));
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(2, 2, 28, 28));
  return QIcon(pixmap);
}

QImage ColorDialogWindow::paletteImage() {
  QImage image(kPaletteWidth, kPaletteHeight, QImage::Format_RGB32);
  // Pixel (x, y) shows PaletteColor(x, y), and eventFilter hands paletteClicked coordinates in the
  // same system. Scaling or shifting the image would separate the colour seen from the position
  // reported.
  for (int y = 0; y < kPaletteHeight; ++y)
    for (int x = 0; x < kPaletteWidth; ++x) image.setPixelColor(x, y, qColorOf(PaletteColor(x, y)));
  return image;
}

ColorDialogWindow::ColorDialogWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmColorRef");
  setWindowTitle("Color Pick");
  setWindowIcon(windowIcon());
  setFixedSize(kClientSize);

  const auto smallButton = [this](const char* name, const QIcon& icon, const char* tip, int top) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setGeometry(8, top, 25, 25);
    button->setIcon(icon);
    button->setIconSize(QSize(19, 19));
    button->setToolTip(tip);
    // An auto-default button in a dialog takes over Enter when it has the focus; switching that
    // off leaves Enter to OK.
    button->setAutoDefault(false);
    return button;
  };
  cmdPick_ = smallButton("cmdPick", pickIcon(), "Pick  from Screen", 8);
  cmd5by5_ = smallButton("cmd5by5", areaIcon(), "Take a 5x5 average sample from the screen", 32);
  cmdChange_ = smallButton("cmdChange", windowIcon(), "Windoze color picker", 56);

  picColor_ = new QFrame(this);
  picColor_->setObjectName("picColor");
  picColor_->setGeometry(40, 8, 100, 121);
  picColor_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picColor_->setAutoFillBackground(true);
  picColor_->setToolTip("Current color");
  picColor_->installEventFilter(this);
  QFont arial("Arial");
  arial.setStyleHint(QFont::SansSerif);
  arial.setPixelSize(11);
  for (int i = 0; i < ColorDialogModel::kLabelCount; ++i) {
    auto* label = new QLabel(ColorDialogModel::labelCaption(i), picColor_);
    label->setObjectName(QString("lblAdj%1").arg(i));
    // Two rows of four, 24 pixels apart but 25 wide, so neighbours share a border line. They end
    // 49 pixels down, and the rest of the box stays free to show the current colour.
    label->setGeometry(24 * (i % 4), 24 * (i / 4), 25, 25);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(arial);
    label->setAutoFillBackground(true);
    // A hairline around each keeps neighbouring captions ("+10", "+15") from running together.
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setToolTip("Click to adjust brightness");
    label->installEventFilter(this);
    lblAdj_[i] = label;
  }

  pic5x5_ = new QFrame(this);
  pic5x5_->setObjectName("pic5x5");
  // Placed over picColor_ at the same corner and created later, so it covers that box while
  // visible. It is 24 pixels shorter, which leaves a strip of the current colour in sight below
  // it. The explicit hide keeps it from appearing together with the dialog.
  pic5x5_->setGeometry(40, 8, 100, 97);
  pic5x5_->setAutoFillBackground(true);
  pic5x5_->hide();
  for (int i = 0; i < SamplingModel::kCellCount; ++i) {
    auto* cell = new QLabel(pic5x5_);
    cell->setObjectName(QString("picPoint%1").arg(i));
    cell->setGeometry(kCellMargin + kCellPitch * (i % 5), kCellMargin + kCellPitch * (i / 5), kCellSize, kCellSize);
    cell->setFrameStyle(QFrame::Box | QFrame::Plain);
    cell->setAutoFillBackground(true);
    cell->setToolTip(kCellTip);
    picPoint_[i] = cell;
  }

  buildBoxes();

  auto* pCol = new QFrame(this);
  pCol->setObjectName("pCol");
  pCol->setGeometry(11, 220, 145, 76);
  picture1_ = new QLabel(pCol);
  picture1_->setObjectName("Picture1");
  picture1_->setGeometry(0, 0, 145, 76);
  picture1_->setFrameStyle(QFrame::Box | QFrame::Plain);
  picture1_->setLineWidth(1);
  picture1_->setAlignment(Qt::AlignCenter);
  picture1_->setPixmap(QPixmap::fromImage(paletteImage()));
  picture1_->setToolTip("pick a color");
  picture1_->setCursor(Qt::CrossCursor);
  picture1_->installEventFilter(this);

  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("Cancel");
  cancel->setGeometry(14, 300, 63, 15);
  fitCaption(cancel, 10);
  cancel->setAutoDefault(false);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OK");
  ok->setGeometry(88, 300, 63, 16);
  fitCaption(ok, 10);
  ok->setAutoDefault(false);
  ok->setDefault(true);  // Enter, also from a value box, whose typing has already taken

  // Neither timer has an interval yet; showModel starts them once the model reports one above 0.
  tmrPick_ = new QTimer(this);
  tmrPick_->setObjectName("tmrPick");
  tmr5by5_ = new QTimer(this);
  tmr5by5_->setObjectName("tmr5by5");

  connect(cmdPick_, &QPushButton::clicked, this, [this] { runGuarded([this] { model_.startPick(); }); });
  connect(cmd5by5_, &QPushButton::clicked, this, [this] { runGuarded([this] { model_.start5by5(); }); });
  // The owner travels as a WindowRef that may be cast back to QWidget*, as NativeOwnerColorDialog
  // does, so it has to be made from a QWidget pointer. This class has a second base, hence the
  // explicit cast.
  connect(cmdChange_, &QPushButton::clicked, this,
          [this] { runGuarded([this] { model_.systemDialogClicked(static_cast<QWidget*>(this)); }); });
  connect(tmrPick_, &QTimer::timeout, this, [this] { runGuarded([this] { model_.pickTick(); }); });
  connect(tmr5by5_, &QTimer::timeout, this, [this] { runGuarded([this] { model_.areaTick(); }); });
  connect(ok, &QPushButton::clicked, this, [this] {
    runGuarded([this] {
      // Stores the choice that choose reads after exec returns. Accepting without it would return
      // nothing, because setCurrentColor emptied the choice before the showing.
      model_.okClicked();
      accept();
    });
  });
  connect(cancel, &QPushButton::clicked, this, [this] { runGuarded([this] { reject(); }); });

  giveAccessKeys(this);
  model_.setCaptureSurface(static_cast<QWidget*>(picColor_));
  // Connected only now, when the widgets that showModel writes to exist. Nothing is copied yet;
  // the first showing does that.
  model_.changed = [this] { showModel(); };
  FormOnTop(static_cast<QWidget*>(this), true);
}

ColorDialogWindow::~ColorDialogWindow() {
  // The child widgets outlive model_, since the QWidget base deletes them after the members are
  // gone. From here on the model can no longer call showModel on a window being taken down.
  model_.changed = nullptr;
}

void ColorDialogWindow::buildBoxes() {
  struct Layout {
    const char *label, *box, *bar, *tip;
    QPoint labelAt, boxAt, barAt;
    int32_t back, text;
  };
  // The rows must keep the order of the Box enum, because the loop turns the row index into a Box.
  // Colours carry red in the low byte: 0x0000C0 is a dark red, 0xC00000 a dark blue.
  const Layout layouts[ColorDialogModel::kBoxCount] = {
      {"R", "txtR", "vR", "Red value for above color", {27, 137}, {40, 135}, {71, 135}, 0x0000C0, 0xFFFFFF},
      {"G", "txtG", "vG", "Green value for above color", {27, 164}, {40, 161}, {71, 162}, 0x00C000, 0},
      {"B", "txtB", "vB", "Blue value for above color", {27, 191}, {40, 189}, {71, 190}, 0xC00000, 0xFFFFFF},
      {"H", "txtH", "vH", "Hue (Tint) value for above color", {88, 137}, {98, 134}, {129, 135}, 0xFFFFFF, 0},
      {"S", "txtS", "vS", "SAturation (Richness) value for above color", {88, 165}, {98, 161}, {129, 162}, 0xFFFFFF, 0},
      {"L",
       "txtL",
       "vL",
       "Luminence (Brightness) value for above color",
       {88, 194},
       {98, 189},
       {129, 190},
       0xFFFFFF,
       0},
  };
  for (int i = 0; i < ColorDialogModel::kBoxCount; ++i) {
    const Layout& layout = layouts[i];
    const Box box = Box(i);
    auto* label = new QLabel(layout.label, this);
    label->setObjectName(QString("lbl") + layout.label);
    label->setFont(courier(true));
    label->adjustSize();
    label->move(layout.labelAt);

    auto* edit = new QLineEdit(this);
    edit->setObjectName(layout.box);
    edit->setGeometry(QRect(layout.boxAt, QSize(30, 22)));
    edit->setFont(courier(false));
    edit->setToolTip(layout.tip);
    edit->setMaxLength(32);
    edit->setTextMargins(0, 0, 0, 0);
    edit->setFrame(true);
    setBackground(edit, layout.back, layout.text);
    edit->installEventFilter(this);
    // textEdited reports the user's changes only, not setText, so showModel can rewrite a box
    // without this handler running.
    connect(edit, &QLineEdit::textEdited, this,
            [this, box](const QString& text) { runGuarded([&] { model_.boxEdited(box, stdText(text)); }); });
    boxes_[i] = edit;

    auto* bar = new QScrollBar(Qt::Vertical, this);
    bar->setObjectName(layout.bar);
    bar->setGeometry(QRect(layout.barAt, QSize(13, 22)));
    bar->setRange(0, ColorDialogModel::maximum(box));
    bar->setSingleStep(1);
    bar->setPageStep(16);
    // Unlike textEdited, valueChanged also fires for setValue, so showModel has to block the bar's
    // signals while it moves the bar.
    connect(bar, &QScrollBar::valueChanged, this,
            [this, box](int position) { runGuarded([&] { model_.barMoved(box, position); }); });
    bars_[i] = bar;
  }
}

void ColorDialogWindow::showModel() {
  setBackground(picColor_, model_.currentColor(), 0);
  for (int i = 0; i < ColorDialogModel::kBoxCount; ++i) {
    const Box box = Box(i);
    QLineEdit* edit = boxes_[i];
    const QString text = qText(model_.boxText(box));
    // setText moves the cursor to the end and drops the selection. Skipping an equal text lets the
    // user go on typing in the middle of a box while the model updates the others.
    if (edit->text() != text) {
      const QSignalBlocker blocker(edit);
      edit->setText(text);
    }
    // Relies on R, G and B coming first in the enum. The hue, saturation and luminance boxes keep
    // the colours buildBoxes gave them.
    if (box <= Box::B) setBackground(edit, model_.boxBackground(box), model_.boxTextColor(box));
    // Must follow setText, which would clear the selection again. Asking also uses up the request,
    // so it is made once per pass.
    if (model_.takeSelectRequest(box)) edit->selectAll();
    if (bars_[i]->value() != model_.barPosition(box)) {
      const QSignalBlocker blocker(bars_[i]);
      bars_[i]->setValue(model_.barPosition(box));
    }
  }
  for (int i = 0; i < ColorDialogModel::kLabelCount; ++i)
    setBackground(lblAdj_[i], model_.labelColor(i), model_.labelTextColor(i));

  const SamplingModel& sampling = model_.sampling();
  pic5x5_->setVisible(sampling.panelVisible());
  for (int i = 0; i < SamplingModel::kCellCount; ++i) setBackground(picPoint_[i], sampling.cellColor(i), 0);
  // Starting an active timer begins its wait anew. As showModel runs after each operation, an
  // unconditional start could keep postponing the tick whenever operations come faster than the
  // interval; hence a restart only for a stopped timer or a changed interval.
  const auto runTimer = [](QTimer* timer, int interval) {
    if (interval <= 0) {
      timer->stop();
    } else if (!timer->isActive() || timer->interval() != interval) {
      timer->start(interval);
    }
  };
  runTimer(tmrPick_, sampling.pickInterval());
  runTimer(tmr5by5_, sampling.areaInterval());
}

std::optional<int32_t> ColorDialogWindow::choose(int32_t color) {
  // Owned by the window that opened it (the editor, or the start-up window), so that it stays above
  // that window and has no taskbar entry of its own. Only the native window is owned: the dialog
  // object stays its swatch's.
  if (QWidget* opener = activeProgramWindow(); opener && opener != this) {
    // Before the first showing there is no native window and windowHandle() would be null; winId()
    // forces its creation.
    winId();
    windowHandle()->setTransientParent(opener->window()->windowHandle());
  }
  // Has to precede exec: the show event refreshes the displays from this colour.
  model_.setCurrentColor(color);
  return exec() == QDialog::Accepted ? model_.choice() : std::nullopt;
}

void ColorDialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs at each showing, so a window that is reused drops the displays of the last one and
  // follows the colour just set.
  runGuarded([this] { model_.activated(); });
}

// Sees the events of the watched children before they do. Returning true consumes a press;
// whatever is not handled here goes on to QDialog and then to the child.
bool ColorDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == picColor_) {
      runGuarded([this] { model_.colorBoxPressed(); });
      return true;
    }
    if (watched == picture1_) {
      // The image sits inside the label's one-pixel frame.
      const QPoint at = mouse->position().toPoint() - QPoint(1, 1);
      // A press at (1, 1) in the label is palette pixel (0, 0). One on the frame, such as (0, 0),
      // becomes (-1, -1) and is consumed without effect.
      if (at.x() >= 0 && at.y() >= 0 && at.x() < kPaletteWidth && at.y() < kPaletteHeight)
        runGuarded([this, at] { model_.paletteClicked(at.x(), at.y()); });
      return true;
    }
    for (int i = 0; i < ColorDialogModel::kLabelCount; ++i)
      if (watched == lblAdj_[i]) {
        // While a mode runs the press ends it; it does not also take the label's colour.
        if (model_.sampling().sampling())
          runGuarded([this] { model_.colorBoxPressed(); });
        else
          runGuarded([this, i] { model_.labelClicked(i); });
        return true;
      }
  }
  if (event->type() == QEvent::FocusIn) {
    // The event is not consumed, as the box still needs it to take the focus. Passing `edit` as
    // the timer's context cancels the selection if the box is destroyed first.
    for (QLineEdit* edit : boxes_)
      if (watched == edit) {
        // Later, so the click that gave the focus does not undo the selection.
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        break;
      }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tintora
