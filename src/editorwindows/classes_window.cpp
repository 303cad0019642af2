#include "editorwindows/classes_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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
      "colours of a diverging set centred on it");
  centre_ = new QLineEdit(this);
  centre_->setObjectName("Centre");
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
  // The editor's undo and redo keys reach through this tool window (Qt keeps a tool window's
  // owner's shortcuts working), so an Apply is taken back where it was made; keys of its own would
  // make both ambiguous, and neither would act.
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
  proposal_.setData(classDataOf(editor_.range()), firstStop_, lastStop_);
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
  const std::vector<std::string> bounds = stopTexts(stops, NumberStyle{std::string(1, separator), ""});
  table_->setRowCount(rows);
  for (int i = 0; i < rows; ++i) {
    const ClassInterval& c = classes.classes[static_cast<std::size_t>(i)];
    auto* swatch = new QTableWidgetItem;
    swatch->setBackground(qColorOf(simulateVision(p.colours()[static_cast<std::size_t>(i)], editor_.preview())));
    swatch->setToolTip(qText(hexColour(toHostColor(p.colours()[static_cast<std::size_t>(i)]))));
    table_->setItem(i, 0, swatch);
    const QString cells[] = {
        qText(bounds[static_cast<std::size_t>(i)]),
        qText(bounds[static_cast<std::size_t>(i) + 1]),
        qText(numberToText(c.count, separator, 15)),
        qText(percentText(c.share, separator)),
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
