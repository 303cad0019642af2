#include "editorwindows/details_panel_window.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/color_picker_widget.h"
#include "editor/editor_texts.h"
#include "editor/graph_layout.h"
#include "editor/slice_columns.h"
#include "editorwindows/colour_checks.h"
#include "editorwindows/interval_table_view.h"
#include "editorwindows/legend_drawing.h"
#include "legend/legend_drawing.h"
#include "legend/legend_image_qt.h"
#include "lut/channels_qt.h"
#include "lut/color_eval.h"
#include "lut/colour_difference.h"
#include "util/bridge_qt.h"
#include "util/file_dialog.h"
#include "util/first_frame_qt.h"
#include "util/keyboard_qt.h"
#include "util/legend_numbers.h"
#include "util/misc_files.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

namespace {
constexpr int kWarningsPerKind = 4;
constexpr int kWarningsPause = 250;  // ms
constexpr int kFrame = 16;           // ms

// The colour bar's colours at n columns from the first to the last stop: each slice fills the
// columns it covers, later slices over earlier ones, as the bar paints them. Kept between frames:
// after a drag step only the columns its resliced slices crossed are sought again.
class RampColumns {
 public:
  const std::vector<int32_t>& colours(const EditorView& model, int n) {
    n = std::max(1, n);
    const double from = model.row(0).GetValue(), to = model.row(model.rowCount() - 1).GetValue();
    if (!owners_.follows(model.colorBar()) || n != owners_.width() || from != from_ || to != to_) {
      from_ = from;
      to_ = to;
      colours_.assign(static_cast<std::size_t>(n), 0);
      if (!(to > from)) {
        owners_.clear();
        return colours_;
      }
      owners_.build(model.colorBar(), n, spanOf(n));
      recolour(model, 0, n - 1);
    }
    return colours_;
  }
  // After each change of the slices: the columns that may show another colour are kept for the
  // next repaint, or all of them when the columns must be worked out again.
  void follow(const EditorView& model) {
    SliceColumns::Changed now;
    const double from = model.row(0).GetValue(), to = model.row(model.rowCount() - 1).GetValue();
    if (owners_.empty() || from != from_ || to != to_ ||
        !owners_.follow(model.colorBar(), spanOf(owners_.width()), now)) {
      forget();
      return;
    }
    if (now.from > now.to) return;
    recolour(model, now.from, now.to);
    changed_.from = std::min(changed_.from > changed_.to ? now.from : changed_.from, now.from);
    changed_.to = std::max(changed_.to, now.to);
  }
  void forget() {
    owners_.clear();
    all_ = true;
  }
  // Repaints what changed since the last time: the whole drawing, or the changed columns, which
  // start at `offset` in it, widened by `margin` on either side.
  void repaintChanged(QWidget* drawing, int offset, int margin) {
    if (all_)
      drawing->update();
    else if (changed_.from <= changed_.to)
      drawing->update(
          QRect(offset + changed_.from - margin, 0, changed_.to - changed_.from + 1 + 2 * margin, drawing->height()));
    changed_ = {};
    all_ = false;
  }

 private:
  SliceColumns::SpanOf spanOf(int n) const {
    const double from = from_, scale = (n - 1) / (to_ - from_), last = n - 1.0;
    return [from, scale, last](const BarSlice& s) -> SliceColumns::Span {
      const double lo = std::ceil((std::min(s.left, s.right) - from) * scale);
      const double hi = std::ceil((std::max(s.left, s.right) - from) * scale) - 1;
      if (std::isnan(lo) || std::isnan(hi) || hi < 0 || lo > last) return {};
      return {static_cast<int>(std::max(lo, 0.0)), static_cast<int>(std::min(hi, last))};
    };
  }
  void recolour(const EditorView& model, int a, int b) {
    const std::vector<BarSlice>& slices = model.colorBarSlices();
    for (int x = a; x <= b; ++x) {
      const int owner = owners_.owner(x);
      colours_[static_cast<std::size_t>(x)] = owner < 0 ? 0 : slices[static_cast<std::size_t>(owner)].color;
    }
    // The last stop's own colour closes the ramp.
    colours_.back() = model.row(model.rowCount() - 1).GetColor();
  }

  SliceColumns owners_;
  std::vector<int32_t> colours_;
  double from_ = 0, to_ = 0;
  SliceColumns::Changed changed_;  // since the last repaint
  bool all_ = true;
};

// The legend's numbers in the user's decimal separator, without thousands separators.
NumberStyle editorNumberStyle() {
  return NumberStyle{std::string(1, decimalSeparator()), ""};
}

}  // namespace

// What a function of a colour gives for each column of the ramp, kept between frames: a drag
// changes a few columns, and only those are worked out again.
template <class Value>
class ColumnMemo {
 public:
  template <class Of>
  const std::vector<Value>& update(const std::vector<int32_t>& columns, const Of& of) {
    values_.resize(columns.size());
    for (std::size_t x = 0; x < columns.size(); ++x)
      if (x >= colours_.size() || colours_[x] != columns[x]) values_[x] = of(columns[x]);
    colours_ = columns;
    return values_;
  }

 private:
  std::vector<int32_t> colours_;
  std::vector<Value> values_;
};

// The ramp in each vision, one labelled strip each, on the graph's horizontal scale.
class RampPreviews : public QWidget {
 public:
  explicit RampPreviews(const EditorView& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("RampPreviews");
    setMinimumHeight(5 * kStrip);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int labelWidth = kLabelWidth, width = this->width() - labelWidth;
    const std::vector<int32_t>& columns = columns_.colours(model_, width);
    QImage strip(static_cast<int>(columns.size()), 1, QImage::Format_RGB32);
    auto* line = reinterpret_cast<QRgb*>(strip.scanLine(0));
    int y = 0;
    for (std::size_t v = 0; v < std::size(kVisions); ++v) {
      const Vision vision = kVisions[v];
      p.setPen(palette().color(QPalette::WindowText));
      p.drawText(QRect(0, y, labelWidth - 4, kStrip), Qt::AlignLeft | Qt::AlignVCenter, visionName(vision));
      const std::vector<QRgb>& seen =
          memos_[v].update(columns, [vision](int32_t c) { return qColorOf(simulateVision(c, vision)).rgb(); });
      std::copy(seen.begin(), seen.end(), line);
      // One pixel a column, stretched down the strip.
      p.drawImage(QRect(labelWidth, y + 2, strip.width(), kStrip - 4), strip);
      y += kStrip;
    }
  }

 private:
  static constexpr int kStrip = 22;
  static constexpr int kLabelWidth = 100;
  const EditorView& model_;
  RampColumns columns_;
  ColumnMemo<QRgb> memos_[std::size(kVisions)];

 public:
  RampColumns& columns() { return columns_; }
  void repaintChanged() { columns_.repaintChanged(this, kLabelWidth, 0); }
};

// CIE L* of the ramp from the first to the last stop, 0 at the bottom and 100 at the top.
class LightnessProfile : public QWidget {
 public:
  explicit LightnessProfile(const EditorView& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("LightnessProfile");
    setMinimumHeight(80);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xE0, 0xE0, 0xE0));
    const int samples = std::max(2, width());
    const std::vector<double>& lightnesses =
        memo_.update(columns_.colours(model_, samples), [](int32_t c) { return cieLightness(c); });
    QPolygonF line(samples);
    for (int i = 0; i < samples; ++i) {
      const double lightness = lightnesses[static_cast<std::size_t>(i)];
      line[i] = QPointF(i * (width() - 1.0) / (samples - 1), (height() - 1) * (1 - lightness / 100));
    }
    // A cosmetic pen is drawn by Qt's quick line stroker; a wider one would be outlined and filled,
    // which costs a frame's budget on a ramp whose lightness zigzags.
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 1);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.drawPolyline(line);
    p.setPen(QColor(90, 90, 90));
    p.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, "L* 100");
    p.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignBottom, "L* 0");
  }

 private:
  const EditorView& model_;
  RampColumns columns_;
  ColumnMemo<double> memo_;

 public:
  RampColumns& columns() { return columns_; }
  // The line's segments beside the changed samples, with the antialiased pen's spread.
  void repaintChanged() { columns_.repaintChanged(this, 0, 2); }
};

DetailsPanelWindow::DetailsPanelWindow(const EditorView& model, PreviewCommand& preview, QWidget* owner)
    : QWidget(owner, Qt::Tool), model_(model), previewCommand_(preview) {
  setObjectName("Details");
  setWindowTitle("Details");
  resize(kDesignedSize);
  auto* layout = new QVBoxLayout(this);
  preview_ = new QComboBox(this);
  preview_->setObjectName("Preview");
  for (Vision vision : kVisions)
    preview_->addItem(vision == Vision::Normal ? QString("No preview") : QString("Preview: ") + visionName(vision));
  preview_->setToolTip("Show the editor's colours as this reader sees them; the colours stay as they are");
  connect(preview_, &QComboBox::activated, this,
          [this](int index) { runGuarded([&] { previewCommand_.setPreview(kVisions[index]); }); });
  layout->addWidget(preview_);
  buildIntervalTable(layout);
  previews_ = new RampPreviews(model_, this);
  layout->addWidget(previews_);
  profile_ = new LightnessProfile(model_, this);
  layout->addWidget(profile_);
  totals_ = new QLabel(this);
  totals_->setObjectName("Totals");
  totals_->setWordWrap(true);  // the panel may be placed narrower than its line
  layout->addWidget(totals_);
  buildLegendFields(layout);
  warnings_ = new QLabel(this);
  warnings_->setObjectName("Warnings");
  warnings_->setWordWrap(true);
  warnings_->setTextFormat(Qt::PlainText);
  layout->addWidget(warnings_);
  warningsTimer_ = new QTimer(this);
  warningsTimer_->setSingleShot(true);
  warningsTimer_->setInterval(kWarningsPause);
  connect(warningsTimer_, &QTimer::timeout, this, [this] { refreshWarnings(); });
  previewsTimer_ = new QTimer(this);
  previewsTimer_->setSingleShot(true);
  connect(previewsTimer_, &QTimer::timeout, this, [this] {
    previews_->repaintChanged();
    profile_->repaintChanged();
    previewsShown_.restart();
  });
  giveAccessKeys(this);
}

// "Copy legend", "Save legend…" and the title and unit they give the legend, in a row.
void DetailsPanelWindow::buildLegendFields(QVBoxLayout* layout) {
  auto* legendButtons = new QHBoxLayout;
  auto* copyLegend = new QPushButton("Copy legend", this);
  copyLegend->setObjectName("CopyLegend");
  copyLegend->setToolTip("The legend as a picture and as a tab-separated table on the clipboard");
  connect(copyLegend, &QPushButton::clicked, this, [this] { runGuarded([&] { this->copyLegend(); }); });
  auto* saveLegend = new QPushButton("Save legend…", this);
  saveLegend->setObjectName("SaveLegend");
  saveLegend->setToolTip("The legend as an SVG drawing, a PNG picture or a CSV table");
  connect(saveLegend, &QPushButton::clicked, this, [this] { runGuarded([&] { this->saveLegend(); }); });
  legendTitle_ = new QLineEdit(this);
  legendTitle_->setObjectName("LegendTitle");
  // Short placeholders, whole at the widths the panel is placed at beside the editor.
  legendTitle_->setPlaceholderText("Title");
  legendTitle_->setToolTip("The legend's title, above its classes");
  legendUnit_ = new QLineEdit(this);
  legendUnit_->setObjectName("LegendUnit");
  legendUnit_->setPlaceholderText("Unit");
  legendUnit_->setToolTip("The values' unit, after the title");
  legendUnit_->setMaximumWidth(70);
  legendButtons->addWidget(copyLegend);
  legendButtons->addWidget(saveLegend);
  legendButtons->addWidget(legendTitle_, 1);
  legendButtons->addWidget(legendUnit_);
  layout->addLayout(legendButtons);
}

// The interval table, the panel made wide enough for its columns.
void DetailsPanelWindow::buildIntervalTable(QVBoxLayout* layout) {
  intervals_ = new IntervalTableView(model_, this);
  const QMargins margins = layout->contentsMargins();
  preferredSize_.setWidth(std::max(kDesignedSize.width(), intervals_->neededWidth() + margins.left() + margins.right()));
  resize(preferredSize_);
  layout->addWidget(intervals_, 1);
}

void DetailsPanelWindow::modelChanged(unsigned what) {
  if (!(what &
        (EditorView::kRows | EditorView::kBar | EditorView::kGraph | EditorView::kPreview | EditorView::kNoData)))
    return;
  // The previews follow each change of the slices, the table the intervals beside a moved stop;
  // hidden, they work everything out again when shown.
  const EditorView::LoneMove& move = model_.loneMove();
  if (!isVisible() || (what & (EditorView::kGraph | EditorView::kPreview))) {
    previews_->columns().forget();
    profile_->columns().forget();
  } else if (what & EditorView::kBar) {
    previews_->columns().follow(model_);
    profile_->columns().follow(model_);
  }
  if (isVisible() && move.index >= 0 && !(what & (EditorView::kGraph | EditorView::kPreview))) {
    movedIntervals_.push_back(move.index - 1);
    movedIntervals_.push_back(move.index);
  } else {
    allIntervals_ = true;
  }
  if (!isVisible() || pending_) return;
  // A drag reports every move: the panel follows once per pass of the event loop.
  pending_ = true;
  QTimer::singleShot(0, this, [this] { refresh(); });
}

void DetailsPanelWindow::showEvent(QShowEvent* event) {
  refresh();
  // What is visible comes first: the checks of 32767 classes take longer than a frame.
  warningsTimer_->stop();
  warnings_->setText("Checking the colours...");
  afterFirstFrame(this, [this] {
    if (isVisible()) refreshWarnings();
  });
  QWidget::showEvent(event);
}

void DetailsPanelWindow::refresh() {
  pending_ = false;
  preview_->setCurrentIndex(static_cast<int>(model_.preview()));
  // A lone move changes the two intervals beside its stop: only their rows are repainted.
  intervals_->follow(movedIntervals_, allIntervals_);
  movedIntervals_.clear();
  allIntervals_ = false;
  const char separator = decimalSeparator();
  // A share wraps whole: "(0.0 %)" never breaks before its sign.
  totals_->setText(qText(("All: " + objectsText(model_.objectTotal(), 0, separator) + "; outside the end stops: " +
                          objectsText(model_.objectsOutside(), model_.objectTotal(), separator)))
                       .replace(" %", QString(QChar(0x00A0)) + "%"));
  schedulePreviews();
  // The checks compare every pair of classes in four visions, too slow for every frame of a drag
  // at 32767 stops: they follow once the edits pause.
  warningsTimer_->start();
}

// A drag reports every move, faster than frames when the pointer is quick: the previews follow
// at most once a frame, and the last move always shows.
void DetailsPanelWindow::schedulePreviews() {
  if (previewsTimer_->isActive()) return;
  const qint64 since = previewsShown_.isValid() ? previewsShown_.elapsed() : kFrame;
  previewsTimer_->start(static_cast<int>(std::max<qint64>(0, kFrame - since)));
}

void DetailsPanelWindow::refreshWarnings() {
  warningsTimer_->stop();
  int more = 0;
  const std::vector<ColourWarning> found = checker_.warnings(classColours(model_.lutTable()), kWarningsPerKind, more, decimalSeparator());
  QStringList lines;
  for (const ColourWarning& w : found) lines << qText(w.text);
  for (const ColourWarning& w : checker_.noDataWarnings(model_.noDataColor(), kWarningsPerKind, more, decimalSeparator()))
    lines << qText(w.text);
  if (more > 0) lines << QString("... and %1 more").arg(more);
  if (lines.isEmpty())
    lines << "No warnings: neighbouring classes and the no-data colour differ enough in every vision.";
  warnings_->setText(lines.join('\n'));
}

LegendOptions DetailsPanelWindow::legendOptions() const {
  LegendOptions options;
  options.style = editorNumberStyle();
  options.title = stdText(legendTitle_->text().trimmed());
  options.unit = stdText(legendUnit_->text().trimmed());
  return options;
}

void DetailsPanelWindow::copyLegend() {
  const Legend legend = editorLegend(model_, legendOptions());
  auto* data = new QMimeData;
  data->setImageData(legendImage(legendDrawing(legend), devicePixelRatioF()));
  data->setText(qText(legendTable(legend, '\t')));
  QApplication::clipboard()->setMimeData(data);
}

void DetailsPanelWindow::saveLegend() {
  CFileDialog dialog;
  dialog.InitialDir = programFolder();
  dialog.FileName = "legend.svg";
  dialog.DefaultExt = "svg";
  dialog.DialogTitle = "Save the legend";
  dialog.Filter = "SVG drawing (*.svg)|*.svg|PNG picture (*.png)|*.png|CSV table (*.csv)|*.csv";
  dialog.FilterIndex = 1;
  dialog.Flags = ofn::kOverwritePrompt | ofn::kHideReadOnly;
  dialog.hWndParent = this;
  if (!dialog.Show(false)) return;
  saveLegendAs(dialog.FileName);
}

void DetailsPanelWindow::saveLegendAs(const std::string& path) {
  const QString suffix = QFileInfo(qText(path)).suffix().toLower();
  try {
    const Legend legend = editorLegend(model_, legendOptions());
    if (suffix == "png") {
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      legendImage(legendDrawing(legend), 1).save(&buffer, "PNG");
      replaceFile(path, bytes.toStdString());
    } else if (suffix == "csv") {
      replaceFile(path, legendCsv(legend));
    } else {
      replaceFile(path, legendSvg(legendDrawing(legend)));
    }
  } catch (const std::exception& e) {
    reportError("SaveLegend", e);
  }
}

QStringList DetailsPanelWindow::warnings() const {
  return warnings_->text().split('\n');
}

}  // namespace tintora
