#include "editorwindows/classes_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/graph_view.h"
#include "lut/channels_qt.h"
#include "ramps/ramp_files.h"
#include "util/bridge_qt.h"
#include "util/file_dialog.h"
#include "util/keyboard_qt.h"
#include "util/legend_numbers.h"
#include "util/misc_files.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"
#include "util/window_place_qt.h"

namespace tintora {

namespace {
// Room for the title bar and the frame, which the window's own size does not include.

// Item data of the colour list.
const QString kCurrentRamp = "current";
const QString kBrewerPrefix = "brewer:";
const QString kRampPrefix = "ramp:";  // followed by the file's path
const QString kPickRamp = "pick";

const char* kindName(BrewerKind kind) {
  switch (kind) {
    case BrewerKind::Sequential: return "sequential";
    case BrewerKind::Diverging: return "diverging";
    default: return "qualitative";
  }
}

QString fixedText(double value, int decimals, char separator) {
  return qText(peopleNumber(value, decimals, NumberStyle{std::string(1, separator), ""}));
}
}  // namespace

ClassesWindow::ClassesWindow(LutEditor& model, GraphView* graph, QWidget* owner)
    : QWidget(owner, Qt::Tool), model_(model), graph_(graph) {
  setObjectName("Classes");
  setWindowTitle("Classes");
  resize(kPreferredSize);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);

  method_ = new QComboBox(this);
  method_->setObjectName("Method");
  for (ClassMethod m : kClassMethods) {
    method_->addItem(methodLabel(m), static_cast<int>(m));
    if (m == ClassMethod::StdDev)
      method_->setItemData(method_->count() - 1, QString::fromUtf8(kSigmaNote), Qt::ToolTipRole);
  }
  method_->setCurrentIndex(method_->findData(static_cast<int>(ClassMethod::Quantile)));
  form->addRow("Method", method_);

  classCount_ = new QSpinBox(this);
  classCount_->setObjectName("ClassCount");
  classCount_->setRange(1, kMaxClasses);
  classCount_->setValue(5);
  suggest_ = new QPushButton("Suggest", this);
  suggest_->setObjectName("Suggest");
  suggest_->setAutoDefault(false);
  suggest_->setToolTip(QString(kSuggestRule) + "; shows those natural breaks.");
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(classCount_, 1);
  countRow->addWidget(suggest_);
  form->addRow("Classes", countRow);

  width_ = new QLineEdit(qText(proposal_.widthText), this);
  width_->setObjectName("Width");
  width_->setToolTip("The width of every class, from the smallest value up");
  widthLabel_ = new QLabel("Width", this);
  form->addRow(widthLabel_, width_);
  percentiles_ = new QLineEdit(qText(proposal_.percentilesText), this);
  percentiles_->setObjectName("Percentiles");
  percentiles_->setToolTip("Percentiles between 0 and 100, separated by spaces, commas or semicolons");
  percentilesLabel_ = new QLabel("Percentiles", this);
  form->addRow(percentilesLabel_, percentiles_);
  sigmaStep_ = new QComboBox(this);
  sigmaStep_->setObjectName("SigmaStep");
  sigmaStep_->addItem(QString::fromUtf8("1 \xcf\x83"), 1.0);
  sigmaStep_->addItem(QString::fromUtf8("\xc2\xbd \xcf\x83"), 0.5);
  sigmaStep_->setToolTip(QString::fromUtf8(kSigmaNote));
  stepLabel_ = new QLabel("Step", this);
  stepLabel_->setToolTip(QString::fromUtf8(kSigmaNote));
  form->addRow(stepLabel_, sigmaStep_);
  breaks_ = new QPlainTextEdit(this);
  breaks_->setObjectName("Breaks");
  breaks_->setToolTip("Breaks typed or pasted: spaces, commas, semicolons or new lines between them");
  breaks_->setFixedHeight(48);
  breaksLabel_ = new QLabel("Breaks", this);
  form->addRow(breaksLabel_, breaks_);

  colours_ = new QComboBox(this);
  colours_->setObjectName("Colours");
  reverse_ = new QCheckBox("Reverse", this);
  reverse_->setObjectName("Reverse");
  auto* colourRow = new QHBoxLayout;
  colourRow->addWidget(colours_, 1);
  colourRow->addWidget(reverse_);
  form->addRow("Colours", colourRow);

  centred_ = new QCheckBox("Centre on", this);
  centred_->setObjectName("Centred");
  centred_->setToolTip(
      "Classes symmetric about this value (equal interval, standard deviation, pretty) or split at it, with the "
      "colours of a diverging set centred on it");
  centre_ = new QLineEdit(this);
  centre_->setObjectName("Centre");
  astride_ = new QCheckBox("Astride", this);
  astride_->setObjectName("Astride");
  astride_->setToolTip("The centre is the middle of a class instead of a bound");
  auto* centreRow = new QHBoxLayout;
  centreRow->addWidget(centred_);
  centreRow->addWidget(centre_, 1);
  centreRow->addWidget(astride_);
  form->addRow(centreRow);

  table_ = new QTableWidget(0, 5, this);
  table_->setObjectName("ClassTable");
  table_->setHorizontalHeaderLabels({"", "From", "To", "Objects", "Share"});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->verticalHeader()->setDefaultSectionSize(20);
  // The bounds take the room the objects and shares (at most 256 rows) leave them.
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  table_->horizontalHeader()->resizeSection(0, 24);
  table_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(4, QHeaderView::ResizeToContents);
  table_->setMinimumHeight(80);
  layout->addWidget(table_, 1);

  fit_ = new QLabel(this);
  fit_->setObjectName("Fit");
  fit_->setToolTip(
      "GVF: goodness of variance fit, 1 - the squared deviations about the class means / those about the mean.\n"
      "GADF: goodness of absolute deviation fit, the same with absolute deviations about the medians.");
  layout->addWidget(fit_);
  messages_ = new QLabel(this);
  messages_->setObjectName("Messages");
  messages_->setWordWrap(true);
  messages_->setTextFormat(Qt::PlainText);
  layout->addWidget(messages_);

  apply_ = new QPushButton("Apply", this);
  apply_->setObjectName("Apply");
  apply_->setAutoDefault(false);
  apply_->setToolTip("Replace the editor's stops by these classes (Ctrl+Z takes them back)");
  auto* close = new QPushButton("Close", this);
  close->setObjectName("Close");
  close->setAutoDefault(false);
  close->setToolTip("Close without changing the editor (Esc)");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(apply_);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  buildColourList();
  // The editor's undo reaches through this window too, so an Apply is taken back where it was made.
  auto* undo = new QShortcut(QKeySequence::Undo, this);
  connect(undo, &QShortcut::activated, this, [this] { runGuarded([this] { model_.undo(); }); });
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
    auto* redo = new QShortcut(keys, this);
    connect(redo, &QShortcut::activated, this, [this] { runGuarded([this] { model_.redo(); }); });
  }

  auto changed = [this] { propose(); };
  connect(method_, &QComboBox::currentIndexChanged, this, [this] {
    showMethodControls();
    propose();
  });
  connect(classCount_, &QSpinBox::valueChanged, this, changed);
  connect(width_, &QLineEdit::textChanged, this, changed);
  connect(percentiles_, &QLineEdit::textChanged, this, changed);
  connect(sigmaStep_, &QComboBox::currentIndexChanged, this, changed);
  connect(breaks_, &QPlainTextEdit::textChanged, this, changed);
  connect(colours_, &QComboBox::currentIndexChanged, this, [this] {
    if (building_) return;
    if (colours_->currentData().toString() == kPickRamp) {
      pickRampFile();
    } else {
      lastColours_ = colours_->currentData().toString();
    }
    propose();
  });
  connect(reverse_, &QCheckBox::toggled, this, changed);
  connect(colours_, &QComboBox::activated, this, [this] { coloursChosen_ = true; });
  connect(centred_, &QCheckBox::toggled, this, [this] {
    astride_->setEnabled(centred_->isChecked());
    // Centred classes want a diverging set: RdBu, as tintora-classify takes with --centre, unless
    // the user chose the colours.
    if (centred_->isChecked() && !coloursChosen_) {
      const QSignalBlocker block(colours_);
      colours_->setCurrentIndex(std::max(0, colours_->findData(kBrewerPrefix + "RdBu")));
    }
    propose();
  });
  astride_->setEnabled(false);
  connect(centre_, &QLineEdit::textChanged, this, changed);
  connect(astride_, &QCheckBox::toggled, this, changed);
  connect(suggest_, &QPushButton::clicked, this, [this] { suggest(); });
  connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
  connect(close, &QPushButton::clicked, this, [this] { this->close(); });
  showMethodControls();
  giveAccessKeys(this);
}

QString ClassesWindow::myLutsFolder() const {
  return installed<ProgramFolder>() ? qText(joinPath(programFolder(), "myLuts")) : QString();
}

// ColorBrewer's schemes, the current ramp, the ramps of myLuts and its presets (listed afresh at each
// opening, as LUTs may have been saved since), the files picked in this run, and "Ramp file…". The
// choice stays where it is still listed.
void ClassesWindow::buildColourList() {
  const QString chosen = colours_->currentData().toString();
  building_ = true;
  colours_->clear();
  for (const BrewerScheme& scheme : brewerSchemes())
    colours_->addItem(QString("%1 (%2)").arg(scheme.name, kindName(scheme.kind)), kBrewerPrefix + scheme.name);
  colours_->addItem("Current ramp", kCurrentRamp);
  const QString myLuts = myLutsFolder();
  QStringList paths;
  for (const QString& folder : {myLuts + "/presets", myLuts}) {
    if (myLuts.isEmpty()) break;
    const QFileInfoList files = QDir(folder).entryInfoList({"*.lut", "*.cpt", "*.txt", "*.xml", "*.json"}, QDir::Files,
                                                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
      if (findBrewerScheme(stdText(file.completeBaseName()))) continue;  // the scheme's own sets serve
      colours_->addItem(file.completeBaseName(), kRampPrefix + file.filePath());
      paths << file.filePath();
    }
  }
  for (const QString& path : pickedRamps_)
    if (!paths.contains(path)) colours_->addItem(QFileInfo(path).fileName(), kRampPrefix + path);
  colours_->addItem(QString::fromUtf8("Ramp file\xe2\x80\xa6"), kPickRamp);
  const int kept = chosen.isEmpty() ? -1 : colours_->findData(chosen);
  colours_->setCurrentIndex(kept >= 0 ? kept : std::max(0, colours_->findData(kBrewerPrefix + "YlOrRd")));
  lastColours_ = colours_->currentData().toString();
  building_ = false;
}

// "Ramp file…": any ramp file Tintora reads; a cancelled dialog keeps the colours as they were.
void ClassesWindow::pickRampFile() {
  QString picked;
  if (installed<FileDialogService>()) {
    CFileDialog dialog;
    dialog.DialogTitle = "Colours from a ramp file";
    dialog.Filter =
        "All colour ramps (*.lut;*.cpt;*.txt;*.xml;*.json)|*.lut;*.cpt;*.txt;*.xml;*.json|All Files (*.*)|*.*";
    dialog.FilterIndex = 1;
    dialog.InitialDir = stdText(myLutsFolder());
    dialog.Flags = ofn::kFileMustExist | ofn::kHideReadOnly;
    dialog.hWndParent = nativeWindowOf(this);
    if (dialog.Show(true)) picked = qText(dialog.FileName);
  }
  if (!picked.isEmpty() && !pickedRamps_.contains(picked)) pickedRamps_ << picked;
  const QString choice = picked.isEmpty() ? lastColours_ : kRampPrefix + picked;
  const QSignalBlocker block(colours_);
  buildColourList();
  colours_->setCurrentIndex(std::max(0, colours_->findData(choice)));
  lastColours_ = colours_->currentData().toString();
}

void ClassesWindow::showMethodControls() {
  auto* form = static_cast<QFormLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout());
  const auto method = static_cast<ClassMethod>(method_->currentData().toInt());
  form->setRowVisible(width_, method == ClassMethod::Fixed);
  form->setRowVisible(percentiles_, method == ClassMethod::Percentiles);
  form->setRowVisible(sigmaStep_, method == ClassMethod::StdDev);
  form->setRowVisible(breaks_, method == ClassMethod::Manual);
  classCount_->setEnabled(methodTakesClassCount(method));
}

void ClassesWindow::open() {
  if (!isVisible()) {
    const QSignalBlocker block(colours_);
    buildColourList();
  }
  takeEditorData();
  if (!isVisible()) {
    // Beside the editor and its details where there is room, else over its graph side.
    const QWidget* editor = parentWidget();
    placeBesideEditor(this, editor, {editor ? editor->findChild<QWidget*>("Details") : nullptr}, kPreferredSize);
    show();
  }
  raise();
  activateWindow();
  propose();
}

void ClassesWindow::takeEditorData() {
  firstStop_ = model_.row(0).GetValue();
  lastStop_ = model_.row(model_.rowCount() - 1).GetValue();
  proposal_.setData(classDataOf(model_.range()), firstStop_, lastStop_);
  if (!centred_->isChecked()) {
    // 0 where the data span it, else their median.
    const ClassData& data = proposal_.data();
    const double centre = defaultCentre(data).value_or(data.empty() ? 0 : data.quantile(0.5));
    const QSignalBlocker block(centre_);
    centre_->setText(qText(numberToText(centre, decimalSeparator(), 7)));
  }
}

void ClassesWindow::modelChanged(unsigned what) {
  if (!isVisible()) return;
  const bool endsMoved =
      (what & (LutEditor::kRows | LutEditor::kTabs)) &&
      (model_.row(0).GetValue() != firstStop_ || model_.row(model_.rowCount() - 1).GetValue() != lastStop_);
  if (what & LutEditor::kGraph) {
    takeEditorData();
    propose();
    return;
  }
  if (endsMoved) {
    // A drag of an end stop moves only the stops, and the colours of the editor's own ramp: the
    // data and the classes stay, so a drag frame does not class again.
    firstStop_ = model_.row(0).GetValue();
    lastStop_ = model_.row(model_.rowCount() - 1).GetValue();
    proposal_.setEnds(firstStop_, lastStop_);
    if (proposal_.colourSource.kind == ColourSource::Kind::Current) {
      proposal_.colourSource.ramp = model_.lutTable();
      proposal_.colourSource.noDataColor = model_.noDataColor();
      proposal_.recolour();
    }
    showProposal();
    return;
  }
  if (what & LutEditor::kPreview) showProposal();  // the swatches in the vision the editor previews
}

void ClassesWindow::propose() {
  if (building_) return;
  ClassesProposal& p = proposal_;
  p.decimalSeparator = decimalSeparator();
  p.parameters.method = static_cast<ClassMethod>(method_->currentData().toInt());
  p.parameters.classes = classCount_->value();
  p.parameters.sigmaStep = sigmaStep_->currentData().toDouble();
  p.parameters.astride = astride_->isChecked();
  p.widthText = stdText(width_->text());
  p.percentilesText = stdText(percentiles_->text());
  p.breaksText = stdText(breaks_->toPlainText());
  p.centreText = stdText(centre_->text().trimmed());
  p.centred = centred_->isChecked();
  p.reverse = reverse_->isChecked();
  const QString source = colours_->currentData().toString();
  p.colourSource = ColourSource{};
  p.colourSource.noDataColor = model_.noDataColor();
  p.colourNote.clear();
  if (source == kCurrentRamp) {
    p.colourSource.kind = ColourSource::Kind::Current;
    p.colourSource.ramp = model_.lutTable();
  } else if (source.startsWith(kRampPrefix)) {
    p.colourSource.kind = ColourSource::Kind::Ramp;
    const std::string path = stdText(source.mid(kRampPrefix.size()));
    if (path != rampPath_) {
      rampPath_ = path;
      ramp_ = Ramp{};
      rampError_.clear();
      try {
        RampReadResult read = readRampFile(path, std::nullopt);
        // Sampled on its own range, as tintora-classify does: relative positions on 0 to 100.
        if (!read.ramps.empty()) ramp_ = placedOn(std::move(read.ramps.front()), RampRange{0, 100});
      } catch (const std::exception& e) {
        rampError_ = e.what();  // the ramp stays empty: grey classes, and the reason beside them
      }
    }
    p.colourSource.ramp = ramp_.table;
    p.colourSource.noDataColor = ramp_.noDataColor;
    p.colourNote = rampError_;
  } else {
    p.colourSource.scheme = stdText(source.mid(kBrewerPrefix.size()));
  }
  p.update();
  showProposal();
}

void ClassesWindow::showProposal() {
  const ClassesProposal& p = proposal_;
  const Classification& classes = p.classification();
  const std::vector<float>& stops = p.stops();
  const char separator = decimalSeparator();
  const int rows = p.canApply() ? classes.classCount() : 0;
  table_->setRowCount(rows);
  for (int i = 0; i < rows; ++i) {
    const ClassInterval& c = classes.classes[static_cast<std::size_t>(i)];
    auto* swatch = new QTableWidgetItem;
    swatch->setBackground(qColorOf(simulateVision(p.colours()[static_cast<std::size_t>(i)], model_.preview())));
    swatch->setToolTip(qText(hexColour(toHostColor(p.colours()[static_cast<std::size_t>(i)]))));
    table_->setItem(i, 0, swatch);
    const QString cells[] = {
        qText(singleToText(stops[static_cast<std::size_t>(i)], separator)),
        qText(singleToText(stops[static_cast<std::size_t>(i) + 1], separator)),
        qText(numberToText(c.count, separator, 15)),
        fixedText(100 * c.share, 1, separator) + " %",
    };
    for (int column = 1; column < 5; ++column) {
      auto* item = new QTableWidgetItem(cells[column - 1]);
      if (column >= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(i, column, item);
    }
  }
  fit_->setText(p.canApply() ? "GVF " + fixedText(p.fit().gvf, 4, separator) + "    GADF " +
                                   fixedText(p.fit().gadf, 4, separator)
                             : QString());
  QStringList lines;
  for (const std::string& m : p.messages()) lines << qText(m);
  messages_->setText(lines.join('\n'));
  messages_->setStyleSheet(p.canApply() ? QString() : QString("QLabel { color: #B00000; }"));
  apply_->setEnabled(p.canApply());
  if (graph_) graph_->setProposedBounds(isVisible() ? stops : std::vector<float>());
}

void ClassesWindow::suggest() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int k = suggestClassCount(proposal_.data());
  QApplication::restoreOverrideCursor();
  if (k <= 0) return;
  // The suggestion is a number of natural breaks: the window shows them, classed once.
  {
    const QSignalBlocker blockMethod(method_), blockCount(classCount_);
    method_->setCurrentIndex(method_->findData(static_cast<int>(ClassMethod::Jenks)));
    classCount_->setValue(k);
  }
  showMethodControls();
  propose();
}

void ClassesWindow::apply() {
  if (!proposal_.canApply()) return;
  const LutTable table = proposal_.stopTable();
  runGuarded([&] { model_.SetLutTable(table); });
}

void ClassesWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ClassesWindow::hideEvent(QHideEvent* event) {
  if (graph_) graph_->setProposedBounds({});
  QWidget::hideEvent(event);
}

}  // namespace tintora
