#include "editorwindows/classes_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QThreadPool>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <memory>

#include "classes/class_recipe.h"
#include "editor/graph_view.h"
#include "editorwindows/class_colours_box_widget.h"
#include "legend/legend.h"
#include "lut/channels_qt.h"
#include "util/bridge_qt.h"
#include "util/keyboard_qt.h"
#include "util/legend_numbers.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"
#include "util/window_place_qt.h"

namespace tintora {

namespace {

// The table's columns.
constexpr int kFromColumn = 1, kToColumn = 2, kStopColumn = 3, kObjectsColumn = 4, kColumns = 6;

// Bounds are grouped by thousands, with the separator that is not the decimal one.
NumberStyle groupedStyle(char separator) {
  return NumberStyle{std::string(1, separator), separator == ',' ? "." : ","};
}

QString fixedText(double value, int decimals, char separator) {
  return qText(peopleNumber(value, decimals, NumberStyle{std::string(1, separator), ""}));
}
}  // namespace

ClassesWindow::ClassesWindow(const EditorView& editor, StopsCommand& stops, UndoCommand& undo, GraphView* graph,
                             QWidget* owner)
    : QWidget(owner, Qt::Tool), editor_(editor), stops_(stops), undo_(undo), graph_(graph) {
  setObjectName("Classes");
  setWindowTitle("Classes");
  resize(kPreferredSize);
  proposal_.breaksAway = true;  // tens of milliseconds at 32767 values: never on a frame
  auto* layout = new QVBoxLayout(this);
  form_ = new QFormLayout;
  layout->addLayout(form_);
  addMethodRows(form_);
  addColourRows(form_);
  addClassTable(layout);
  addButtons(layout);
  colours_->rebuild();
  connectControls();
  showMethodControls();
  giveAccessKeys(this);
}

// The method, then a field for each input a method may read; showMethodControls shows the ones the
// chosen method reads.
void ClassesWindow::addMethodRows(QFormLayout* form) {
  method_ = new QComboBox(this);
  method_->setObjectName("Method");
  for (const MethodInfo& m : classMethods()) {
    method_->addItem(m.label, static_cast<int>(m.method));
    method_->setItemData(method_->count() - 1, QString(m.help), Qt::ToolTipRole);
  }
  method_->setCurrentIndex(method_->findData(static_cast<int>(ClassMethod::Quantile)));
  form->addRow("Method", method_);
  for (const MethodInputInfo& input : methodInputs()) {
    QWidget* field = inputField(input);
    field->setToolTip(input.help);
    inputs_.push_back(field);
    if (input.input != MethodInput::ClassCount) {
      form->addRow(input.label, field);
      continue;
    }
    // "Suggest" chooses a number of natural breaks, so it sits beside the number of classes.
    suggest_ = new QPushButton("Suggest", this);
    suggest_->setObjectName("Suggest");
    suggest_->setAutoDefault(false);
    suggest_->setToolTip(QString(kSuggestRule) + "; shows those natural breaks.");
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(suggest_);
    form->addRow(input.label, row);
  }
}

QWidget* ClassesWindow::inputField(const MethodInputInfo& input) {
  switch (input.input) {
    case MethodInput::ClassCount:
      classCount_ = new QSpinBox(this);
      classCount_->setObjectName("ClassCount");
      classCount_->setRange(1, kMaxClasses);
      classCount_->setValue(ClassParameters{}.classes);
      return classCount_;
    case MethodInput::Width:
      width_ = new QLineEdit(qText(proposal_.widthText), this);
      width_->setObjectName("Width");
      return width_;
    case MethodInput::Percentiles:
      percentiles_ = new QLineEdit(qText(proposal_.percentilesText), this);
      percentiles_->setObjectName("Percentiles");
      return percentiles_;
    case MethodInput::SigmaStep:
      sigmaStep_ = new QComboBox(this);
      sigmaStep_->setObjectName("SigmaStep");
      sigmaStep_->addItem(QString::fromUtf8("1 \xcf\x83"), 1.0);
      sigmaStep_->addItem(QString::fromUtf8("\xc2\xbd \xcf\x83"), 0.5);
      return sigmaStep_;
    case MethodInput::MinCount:
      minCount_ = new QSpinBox(this);
      minCount_->setObjectName("MinCount");
      minCount_->setRange(0, std::numeric_limits<int>::max());
      minCount_->setSpecialValueText("none");
      return minCount_;
    case MethodInput::Breaks:
      breaks_ = new QPlainTextEdit(this);
      breaks_->setObjectName("Breaks");
      breaks_->setFixedHeight(48);
      return breaks_;
  }
  return new QWidget(this);
}

void ClassesWindow::addColourRows(QFormLayout* form) {
  colours_ = new ClassColoursBox(this);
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
      "colours of a diverging set centred on it; the value is " + QString(kCentreNames));
  centre_ = new QLineEdit(this);
  centre_->setObjectName("Centre");
  centre_->setPlaceholderText("0, mean or median");
  centre_->setCompleter(new QCompleter(QStringList{"mean", "median"}, centre_));
  astride_ = new QCheckBox("Astride", this);
  astride_->setObjectName("Astride");
  astride_->setToolTip("The centre is the middle of a class instead of a bound");
  astride_->setEnabled(false);
  auto* centreRow = new QHBoxLayout;
  centreRow->addWidget(centred_);
  centreRow->addWidget(centre_, 1);
  centreRow->addWidget(astride_);
  form->addRow(centreRow);
}

void ClassesWindow::addClassTable(QVBoxLayout* layout) {
  table_ = new QTableWidget(0, kColumns, this);
  table_->setObjectName("ClassTable");
  table_->setHorizontalHeaderLabels({"", "From", "To", "Stop", "Objects", "Share"});
  table_->horizontalHeaderItem(kStopColumn)
      ->setToolTip("Where the LUT's stop below the class lies, where that is not the class's lower bound: midway "
                   "between the classes, so every object keeps its class");
  // An inner bound can be typed over: the classes become manual breaks, the others kept.
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->verticalHeader()->setDefaultSectionSize(20);
  // The bounds take the room the objects and shares (at most 256 rows) leave them.
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  table_->horizontalHeader()->resizeSection(0, 24);
  for (int column = kObjectsColumn; column < kColumns; ++column)
    table_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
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
}

void ClassesWindow::addButtons(QVBoxLayout* layout) {
  apply_ = new QPushButton("Apply", this);
  apply_->setObjectName("Apply");
  apply_->setAutoDefault(false);
  apply_->setToolTip("Replace the editor's stops by these classes (Ctrl+Z takes them back)");
  close_ = new QPushButton("Close", this);
  close_->setObjectName("Close");
  close_->setAutoDefault(false);
  close_->setToolTip("Close without changing the editor (Esc)");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(apply_);
  buttons->addWidget(close_);
  layout->addLayout(buttons);
}

void ClassesWindow::connectControls() {
  auto changed = [this] { propose(); };
  connect(method_, &QComboBox::currentIndexChanged, this, [this] {
    // Standard deviation classes step out from the mean: a diverging set, unless the user chose.
    if (!coloursChosen_ && method_->currentData().toInt() == static_cast<int>(ClassMethod::StdDev))
      colours_->chooseScheme("RdBu");
    showMethodControls();
    propose();
  });
  connect(classCount_, &QSpinBox::valueChanged, this, changed);
  connect(width_, &QLineEdit::textChanged, this, changed);
  connect(percentiles_, &QLineEdit::textChanged, this, changed);
  connect(sigmaStep_, &QComboBox::currentIndexChanged, this, changed);
  connect(minCount_, &QSpinBox::valueChanged, this, changed);
  connect(breaks_, &QPlainTextEdit::textChanged, this, changed);
  connect(colours_, &ClassColoursBox::choiceChanged, this, changed);
  connect(reverse_, &QCheckBox::toggled, this, changed);
  connect(colours_, &QComboBox::activated, this, [this] { coloursChosen_ = true; });
  connect(centred_, &QCheckBox::toggled, this, [this] {
    astride_->setEnabled(centred_->isChecked());
    // Centred classes want a diverging set: RdBu, as tintora-classify takes with --centre, unless
    // the user chose the colours.
    if (centred_->isChecked() && !coloursChosen_) colours_->chooseScheme("RdBu");
    propose();
  });
  connect(centre_, &QLineEdit::textChanged, this, changed);
  connect(astride_, &QCheckBox::toggled, this, changed);
  connect(suggest_, &QPushButton::clicked, this, [this] { suggest(); });
  connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { typeBound(item); });
  // A bound dragged on the graph: the classes and their counts follow the pointer.
  if (graph_)
    connect(graph_, &GraphView::proposedBoundMoved, this, [this](int index, double value) {
      if (isVisible()) replaceBound(static_cast<std::size_t>(index), value);
    });
  connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
  connect(close_, &QPushButton::clicked, this, [this] { this->close(); });
}

void ClassesWindow::showMethodControls() {
  const MethodInfo& method = methodInfo(static_cast<ClassMethod>(method_->currentData().toInt()));
  for (const MethodInputInfo& input : methodInputs()) {
    QWidget* field = inputs_[static_cast<std::size_t>(input.input)];
    // The number of classes stays in sight, greyed, with "Suggest" beside it.
    if (input.input == MethodInput::ClassCount)
      field->setEnabled(method.takes(input.input));
    else
      form_->setRowVisible(field, method.takes(input.input));
  }
}

void ClassesWindow::open() {
  if (!isVisible()) colours_->rebuild();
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
  firstStop_ = editor_.row(0).GetValue();
  lastStop_ = editor_.row(editor_.rowCount() - 1).GetValue();
  // The editor keeps each value it was given as its float, so equal floats there merged here.
  proposal_.setData(classDataOf(editor_.range()), firstStop_, lastStop_, editor_.range().distribution().size());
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
      (what & (EditorView::kRows | EditorView::kTabs)) &&
      (editor_.row(0).GetValue() != firstStop_ || editor_.row(editor_.rowCount() - 1).GetValue() != lastStop_);
  if (what & EditorView::kGraph) {
    takeEditorData();
    propose();
    return;
  }
  if (endsMoved) {
    // A drag of an end stop moves only the stops, and the colours of the editor's own ramp: the
    // data and the classes stay, so a drag frame does not class again.
    firstStop_ = editor_.row(0).GetValue();
    lastStop_ = editor_.row(editor_.rowCount() - 1).GetValue();
    proposal_.setEnds(firstStop_, lastStop_);
    if (proposal_.colourSource.kind == ColourSource::Kind::Current) {
      proposal_.colourSource.ramp = editor_.lutTable();
      proposal_.colourSource.noDataColor = editor_.noDataColor();
      proposal_.recolour();
    }
    showProposal();
    return;
  }
  if (what & EditorView::kPreview) showProposal();  // the swatches in the vision the editor previews
}

void ClassesWindow::propose() {
  ClassesProposal& p = proposal_;
  p.decimalSeparator = decimalSeparator();
  p.parameters.method = static_cast<ClassMethod>(method_->currentData().toInt());
  p.parameters.classes = classCount_->value();
  p.parameters.sigmaStep = sigmaStep_->currentData().toDouble();
  p.parameters.minCount = minCount_->value();
  p.parameters.astride = astride_->isChecked();
  p.widthText = stdText(width_->text());
  p.percentilesText = stdText(percentiles_->text());
  p.breaksText = stdText(breaks_->toPlainText());
  p.centreText = stdText(centre_->text().trimmed());
  p.centred = centred_->isChecked();
  p.reverse = reverse_->isChecked();
  takeColourChoice();
  p.update();
  showProposal();
  workOutBreaks();
}

// The natural breaks the proposal waits for, worked out on a thread of the pool: the window stays
// live and shows the classes it had, and the table comes back through the event loop, where a
// proposal for data since replaced drops it.
void ClassesWindow::workOutBreaks() {
  const int most = std::max(proposal_.breaksWanted(), suggesting_ ? kSuggestMost : 0);
  if (most == 0 || breaksWorking_) return;
  std::unique_ptr<NaturalBreaksTable> table = proposal_.lendBreaksTable();
  if (!table) return;
  breaksWorking_ = true;
  const unsigned long generation = proposal_.dataGeneration();
  QPointer<ClassesWindow> self(this);
  // Shared, so that a functor dropped unrun (the program ending) still frees the table.
  auto held = std::make_shared<std::unique_ptr<NaturalBreaksTable>>(std::move(table));
  QThreadPool::globalInstance()->start([self, held, most, generation] {
    try {
      (*held)->extendTo(most);
    } catch (...) {  // out of memory: the table goes, and a fresh one is made when asked again
      held->reset();
    }
    QMetaObject::invokeMethod(
        qApp,
        [self, held, generation] {
          if (self) self->breaksWorkedOut(std::move(*held), generation);
        },
        Qt::QueuedConnection);
  });
}

void ClassesWindow::breaksWorkedOut(std::unique_ptr<NaturalBreaksTable> table, unsigned long generation) {
  breaksWorking_ = false;
  const bool held = table != nullptr;
  proposal_.returnBreaksTable(std::move(table), generation);
  if (!held) {
    suggesting_ = false;
    return;
  }
  if (suggesting_)
    suggest();
  else if (proposal_.parameters.method == ClassMethod::Jenks)
    propose();  // now a lookup, or a further extension
}

void ClassesWindow::takeColourChoice() {
  ClassesProposal& p = proposal_;
  if (const std::optional<std::string> file = colours_->rampFile()) {
    p.takeRampFile(*file);
    return;
  }
  p.colourSource = ColourSource{};
  p.colourSource.noDataColor = editor_.noDataColor();
  p.colourNote.clear();
  if (colours_->currentRampChosen()) {
    p.colourSource.kind = ColourSource::Kind::Current;
    p.colourSource.ramp = editor_.lutTable();
  } else {
    p.colourSource.scheme = colours_->scheme();
  }
}

void ClassesWindow::showProposal() {
  const ClassesProposal& p = proposal_;
  const Classification& classes = p.classification();
  const std::vector<float>& stops = p.stops();
  const char separator = decimalSeparator();
  const int rows = p.canApply() ? classes.classCount() : 0;
  // The method's bounds and the stops as a legend writes them, grouped, in one spelling with the
  // decimals that tell neighbours apart.
  const NumberStyle style = groupedStyle(separator);
  const std::vector<std::string> bounds =
      stopTexts(std::vector<float>(classes.bounds.begin(), classes.bounds.end()), style);
  const std::vector<std::string> stopsShown = stopTexts(stops, style);
  const QSignalBlocker filling(table_);  // only a typed bound is an edit
  table_->setRowCount(rows);
  for (int i = 0; i < rows; ++i) {
    const ClassInterval& c = classes.classes[static_cast<std::size_t>(i)];
    auto* swatch = new QTableWidgetItem;
    swatch->setBackground(qColorOf(simulateVision(p.colours()[static_cast<std::size_t>(i)], editor_.preview())));
    swatch->setToolTip(qText(hexColour(toHostColor(p.colours()[static_cast<std::size_t>(i)]))));
    table_->setItem(i, 0, swatch);
    const float stop = stops[static_cast<std::size_t>(i)];
    const bool stopElsewhere = stop != static_cast<float>(c.lower);
    const QString cells[] = {
        qText(bounds[static_cast<std::size_t>(i)]),
        qText(bounds[static_cast<std::size_t>(i) + 1]),
        stopElsewhere ? qText(stopsShown[static_cast<std::size_t>(i)]) : QString(),
        qText(numberToText(c.count, separator, 15)),
        qText(percentText(c.share, separator)),
    };
    for (int column = 1; column < kColumns; ++column) {
      auto* item = new QTableWidgetItem(cells[column - 1]);
      const bool innerBound = (column == kFromColumn && i > 0) || (column == kToColumn && i + 1 < rows);
      if (innerBound) {
        item->setToolTip("Type another bound: the classes become manual breaks, the others kept");
      } else {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      }
      if (column >= kStopColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (c.empty()) {
        // An empty class keeps its row, so the colours still read in order, but is marked as such.
        item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        item->setToolTip("No objects in this class");
      }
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

void ClassesWindow::typeBound(QTableWidgetItem* item) {
  const std::vector<double>& bounds = proposal_.classification().bounds;
  const std::size_t at = static_cast<std::size_t>(item->row() + (item->column() == kToColumn ? 1 : 0));
  if (at == 0 || at + 1 >= bounds.size()) return;
  const std::string text = stdText(item->text().trimmed());
  const char separator = decimalSeparator();
  if (!isNumericText(text, separator)) {
    showProposal();  // the bound as it was; the typed text is not a number
    messages_->setText(messages_->text() + (messages_->text().isEmpty() ? "" : "\n") + "The bound \"" + qText(text) +
                       "\" is not a number.");
    return;
  }
  replaceBound(at, textToNumber(text, separator));
}

void ClassesWindow::replaceBound(std::size_t at, double value) {
  const std::vector<double>& bounds = proposal_.classification().bounds;
  if (at == 0 || at + 1 >= bounds.size()) return;
  std::vector<double> inner(bounds.begin() + 1, bounds.end() - 1);
  inner[at - 1] = value;
  // Breaks in their shortest digits with a point, as the breaks field reads them.
  QStringList breaks;
  for (double b : inner) breaks << qText(peopleNumber(b, NumberStyle{".", ""}));
  {
    const QSignalBlocker blockMethod(method_), blockBreaks(breaks_);
    method_->setCurrentIndex(method_->findData(static_cast<int>(ClassMethod::Manual)));
    breaks_->setPlainText(breaks.join(' '));
  }
  showMethodControls();
  propose();
}

void ClassesWindow::suggest() {
  // From the same table as the natural breaks; until it reaches far enough, the window waits for it.
  const NaturalBreaksTable* table = proposal_.breaksTable();
  const int k = table ? suggestClassCount(proposal_.data(), *table) : 0;
  suggesting_ = k == 0 && proposal_.data().size() >= 2;
  if (suggesting_) {
    workOutBreaks();
    return;
  }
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
  runGuarded([&] {
    stops_.replaceStops(table);
    stops_.keepClassRecipe(recipeText(recipeOf(proposal_.parameters, proposal_.colourSource, proposal_.reverse)));
  });
}

namespace {
// -1 for the undo keys, 1 for the redo keys, else 0.
int undoStep(const QKeyEvent* event) {
  if (event->matches(QKeySequence::Undo)) return -1;
  const QKeyCombination keys = event->keyCombination();
  if (event->matches(QKeySequence::Redo) || keys == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z) ||
      keys == QKeyCombination(Qt::CTRL, Qt::Key_Y))
    return 1;
  return 0;
}
}  // namespace

// The editor's undo reaches through this window too, so an Apply is taken back where it was made.
// Not by shortcuts: Qt keeps the owner's window shortcuts live in a tool window, and two of one key
// cancel each other out. The keys are claimed here and reach keyPressEvent, unless a text field
// claimed them first for its own text.
bool ClassesWindow::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && undoStep(static_cast<QKeyEvent*>(event)) != 0) {
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

void ClassesWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if (const int step = undoStep(event)) {
    runGuarded([&] { step < 0 ? undo_.undo() : undo_.redo(); });
    return;
  }
  QWidget::keyPressEvent(event);
}

void ClassesWindow::hideEvent(QHideEvent* event) {
  if (graph_) graph_->setProposedBounds({});
  QWidget::hideEvent(event);
}

}  // namespace tintora
