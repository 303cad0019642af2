/*
 * Keeps a ClassesProposal in step with the controls, the editor's data and the graph, and hands
 * its stops to the editor on Apply. A changed control leads to propose(), which copies the
 * controls into the proposal, updates it, redraws through showProposal() and has workOutBreaks()
 * start a worker where natural breaks are still wanted. The table lent to that worker comes back
 * through breaksWorkedOut(), which resumes a waiting suggestion or proposes again. modelChanged()
 * ignores reports while the window is hidden, so open() has to take the editor's data anew before
 * it proposes.
 */
#include "editorwindows/classes_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "classes/class_recipe.h"
#include "editor/graph_view.h"
#include "editorwindows/breaks_worker_qt.h"
#include "editorwindows/class_colours_box_widget.h"
#include "editorwindows/class_table_widget.h"
#include "editorwindows/undo_keys_qt.h"
#include "util/bridge_qt.h"
#include "util/keyboard_qt.h"
#include "util/legend_numbers.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"
#include "util/window_place_qt.h"

namespace tintora {

namespace {

// NumberStyle takes the separator as a string, hence the string of one character.
QString fixedText(double value, int decimals, char separator) {
  return qText(peopleNumber(value, decimals, NumberStyle{std::string(1, separator), ""}));
}
}  // namespace

// The editor view and the stops command are held by reference and must outlive the window. The
// graph may be null, so each use of graph_ tests it first.
ClassesWindow::ClassesWindow(const EditorView& editor, StopsCommand& stops, UndoCommand& undo, GraphView* graph,
                             QWidget* owner)
    : QWidget(owner, Qt::Tool), editor_(editor), stops_(stops), graph_(graph) {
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
  // Connected only once the controls exist and hold their first values: propose() reads all of
  // them, so a signal sent while they are being filled would reach pointers not yet set.
  connectControls();
  // The first method was chosen before its signal was connected, so its rows are set by a direct
  // call.
  showMethodControls();
  giveAccessKeys(this);
  // The editor's undo reaches through this window too, so an Apply is taken back where it was made.
  takeUndoKeys(this, undo);
}

// The method, then a field for each input a method may read; showMethodControls shows the ones the
// chosen method reads.
void ClassesWindow::addMethodRows(QFormLayout* form) {
  method_ = new QComboBox(this);
  method_->setObjectName("Method");
  for (const MethodInfo& m : classMethods()) {
    // The method itself travels as item data: findData() and currentData() work from it, so the
    // order of the list is free to change.
    method_->addItem(m.label, static_cast<int>(m.method));
    method_->setItemData(method_->count() - 1, QString(m.help), Qt::ToolTipRole);
  }
  method_->setCurrentIndex(method_->findData(static_cast<int>(ClassMethod::Quantile)));
  form->addRow("Method", method_);
  for (const MethodInputInfo& input : methodInputs()) {
    QWidget* field = inputField(input);
    field->setToolTip(input.help);
    // showMethodControls() indexes inputs_ by the MethodInput value, so methodInputs() must list
    // the inputs in the order of that enum, from 0 and without gaps.
    inputs_.push_back(field);
    if (input.input != MethodInput::ClassCount) {
      // Here the field itself is the row's widget, by which setRowVisible() later finds the row.
      // The number of classes goes into a layout of its own instead and is only greyed.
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

// Makes the control for one input and keeps its typed pointer in the member that propose() reads.
// The first width, percentiles and number of classes come from the proposal and from
// ClassParameters, so the first propose() reads those defaults back.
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
      // The step is the item data, a double that propose() reads back; the text is only shown.
      sigmaStep_->addItem(QString::fromUtf8("1 \xcf\x83"), 1.0);
      sigmaStep_->addItem(QString::fromUtf8("\xc2\xbd \xcf\x83"), 0.5);
      return sigmaStep_;
    case MethodInput::MinCount:
      minCount_ = new QSpinBox(this);
      minCount_->setObjectName("MinCount");
      minCount_->setRange(0, std::numeric_limits<int>::max());
      // Qt shows this text in place of the range's minimum, so a count of 0 reads as "none".
      minCount_->setSpecialValueText("none");
      return minCount_;
    case MethodInput::Breaks:
      breaks_ = new QPlainTextEdit(this);
      breaks_->setObjectName("Breaks");
      breaks_->setFixedHeight(48);
      return breaks_;
  }
  // Reached only by a value outside the cases above. The caller sets a tooltip on the result and
  // puts it in a row, so it must not be null.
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
  // Matches "Centre on", which starts unchecked; its toggled handler keeps the two in step from
  // then on.
  astride_->setEnabled(false);
  auto* centreRow = new QHBoxLayout;
  centreRow->addWidget(centred_);
  centreRow->addWidget(centre_, 1);
  centreRow->addWidget(astride_);
  form->addRow(centreRow);
}

void ClassesWindow::addClassTable(QVBoxLayout* layout) {
  table_ = new ClassTable(this);
  table_->setObjectName("ClassTable");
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
  // Messages can quote what the user typed, as rejectBound() does; as plain text, a "<" in them is
  // not taken for markup.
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
  // Serves signals with and without arguments, as Qt drops those a slot does not take; propose()
  // reads the values from the controls themselves.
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
  // Qt sends activated when the user picks an item, not when code sets the index. Nothing sets
  // coloursChosen_ back, so one pick keeps the automatic RdBu away for as long as the window
  // object lives.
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
  connect(table_, &ClassTable::boundTyped, this, &ClassesWindow::replaceBound);
  connect(table_, &ClassTable::boundRejected, this, &ClassesWindow::rejectBound);
  // A bound dragged on the graph: the classes and their counts follow the pointer.
  if (graph_)
    connect(graph_, &GraphView::proposedBoundMoved, this, [this](int index, double value) {
      if (isVisible()) replaceBound(static_cast<std::size_t>(index), value);
    });
  connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
  connect(close_, &QPushButton::clicked, this, [this] { this->close(); });
}

// A hidden field keeps its value, and propose() still copies it into the proposal, so a method
// chosen again finds its inputs as they were left.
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
  // Comes after show(), because showProposal() gives the graph its lines only while the window is
  // visible.
  propose();
}

void ClassesWindow::takeEditorData() {
  // Kept as the editor's own floats, so that modelChanged() can compare them exactly. The editor
  // must have at least one row here.
  firstStop_ = editor_.row(0).GetValue();
  lastStop_ = editor_.row(editor_.rowCount() - 1).GetValue();
  // The editor keeps each value it was given as its float, so equal floats there merged here.
  proposal_.setData(classDataOf(editor_.range()), firstStop_, lastStop_, editor_.range().distribution().size());
  // An unchecked centre follows the data; a checked one is the user's and stays when the data
  // change.
  if (!centred_->isChecked()) {
    // 0 where the data span it, else their median.
    const ClassData& data = proposal_.data();
    // The argument of value_or() is worked out even when there is a default centre, so the test
    // for empty data has to stand before quantile().
    const double centre = defaultCentre(data).value_or(data.empty() ? 0 : data.quantile(0.5));
    // Blocked because both callers, open() and modelChanged(), call propose() right after this;
    // the signal would class the data twice.
    const QSignalBlocker block(centre_);
    centre_->setText(qText(numberToText(centre, decimalSeparator(), 7)));
  }
}

void ClassesWindow::modelChanged(unsigned what) {
  if (!isVisible()) return;
  const bool endsMoved =
      (what & (EditorView::kRows | EditorView::kTabs)) &&
      (editor_.row(0).GetValue() != firstStop_ || editor_.row(editor_.rowCount() - 1).GetValue() != lastStop_);
  // Tested before the moved ends, since takeEditorData() takes the end stops along with the data
  // and propose() then reads the colours again.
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
    // Of the colour sources, only the editor's own ramp changes with its stops; for a scheme or a
    // file the new ends are enough.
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
  // Trimmed, so that spaces around "mean" or a number do not reach the proposal.
  p.centreText = stdText(centre_->text().trimmed());
  p.centred = centred_->isChecked();
  p.reverse = reverse_->isChecked();
  takeColourChoice();
  p.update();
  showProposal();
  // Must follow update(), so that breaksWanted() answers for the inputs just read and not for the
  // former ones.
  workOutBreaks();
}

// The natural breaks the proposal waits for, worked out away from the window, which shows the classes
// it had meanwhile; a proposal for data since replaced drops the table that comes back.
void ClassesWindow::workOutBreaks() {
  // A suggestion and the natural breaks share one extension, to the larger need. With 5 breaks
  // wanted and a suggestion waiting, that is the larger of 5 and kSuggestMost; with neither it is
  // 0 and no work starts.
  const int most = std::max(proposal_.breaksWanted(), suggesting_ ? kSuggestMost : 0);
  // One worker at a time. What is asked for while it runs is not lost: breaksWorkedOut() asks
  // again once the table is back.
  if (most == 0 || breaksWorking_) return;
  std::unique_ptr<NaturalBreaksTable> table = proposal_.lendBreaksTable();
  if (!table) return;
  breaksWorking_ = true;
  // Noted at the start, as the data can be replaced while the worker runs; returnBreaksTable()
  // judges by it whether the table still belongs to the data.
  const unsigned long generation = proposal_.dataGeneration();
  extendBreaksAway(std::move(table), most, this, [this, generation](std::unique_ptr<NaturalBreaksTable> extended) {
    breaksWorkedOut(std::move(extended), generation);
  });
}

void ClassesWindow::breaksWorkedOut(std::unique_ptr<NaturalBreaksTable> table, unsigned long generation) {
  // Cleared first, because suggest() and propose() below can both call workOutBreaks(), which
  // returns at once while this is set.
  breaksWorking_ = false;
  // Asked before the move, which leaves `table` null.
  const bool held = table != nullptr;
  proposal_.returnBreaksTable(std::move(table), generation);
  // No table came back. The waiting suggestion is given up and nothing is proposed, which could
  // start the same work over again.
  if (!held) {
    suggesting_ = false;
    return;
  }
  // A waiting suggestion goes first, as it proposes by itself once it has a number. If neither
  // case holds, the user has moved to another method and the classes shown stay.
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
  // Starting from a fresh ColourSource, nothing of a former ramp or scheme stays behind the new
  // choice.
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
  const char separator = decimalSeparator();
  table_->showClasses(p, editor_.preview(), separator);
  // The fit is read only from a proposal that can be applied; otherwise the label is emptied, so
  // no figures of earlier classes stay in sight.
  fit_->setText(p.canApply() ? "GVF " + fixedText(p.fit().gvf, 4, separator) + "    GADF " +
                                   fixedText(p.fit().gadf, 4, separator)
                             : QString());
  QStringList lines;
  for (const std::string& m : p.messages()) lines << qText(m);
  messages_->setText(lines.join('\n'));
  messages_->setStyleSheet(p.canApply() ? QString() : QString("QLabel { color: #B00000; }"));
  apply_->setEnabled(p.canApply());
  // An empty list takes the lines off the graph, as in hideEvent().
  if (graph_) graph_->setProposedBounds(isVisible() ? p.stops() : std::vector<float>());
}

void ClassesWindow::rejectBound(const QString& text) {
  showProposal();  // the bound as it was
  // Added after showProposal(), which writes the messages afresh and would wipe it. For the same
  // reason the notice goes away with the next change.
  messages_->setText(messages_->text() + (messages_->text().isEmpty() ? "" : "\n") + "The bound \"" + text +
                     "\" is not a number.");
}

void ClassesWindow::replaceBound(std::size_t at, double value) {
  const std::vector<double>& bounds = proposal_.classification().bounds;
  // Only inner bounds move: of the bounds 0, 10, 20, 30 the indexes 1 and 2 pass, while 0 and 3
  // are the ends and are ignored.
  if (at == 0 || at + 1 >= bounds.size()) return;
  // Without the ends, bound `at` sits at `at - 1`. Moving bound 2 of 0, 10, 20, 30 to 25 changes
  // inner[1], and the field then reads "10 25".
  std::vector<double> inner(bounds.begin() + 1, bounds.end() - 1);
  inner[at - 1] = value;
  // Breaks in their shortest digits with a point, as the breaks field reads them.
  QStringList breaks;
  for (double b : inner) breaks << qText(peopleNumber(b, NumberStyle{".", ""}));
  {
    // Either signal would call propose() while the method and the breaks do not match yet.
    // Blocked, the change is classed once, below.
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
  // 0 means no number yet, either for want of a table or because the table does not give one.
  const int k = table ? suggestClassCount(proposal_.data(), *table) : 0;
  // Fewer than two values leave nothing to split, so no wait begins. Otherwise the flag stays set
  // until the table returns and breaksWorkedOut() calls this method again.
  suggesting_ = k == 0 && proposal_.data().size() >= 2;
  if (suggesting_) {
    // If a worker is already out this returns at once, and the suggestion goes on when that
    // worker's table arrives.
    workOutBreaks();
    return;
  }
  if (k <= 0) return;
  // The suggestion is a number of natural breaks: the window shows them, classed once.
  {
    const QSignalBlocker blockMethod(method_), blockCount(classCount_);
    method_->setCurrentIndex(method_->findData(static_cast<int>(ClassMethod::Jenks)));
    // The spin box holds the number within its range of 1 to kMaxClasses, and propose() reads it
    // from there.
    classCount_->setValue(k);
  }
  showMethodControls();
  propose();
}

void ClassesWindow::apply() {
  if (!proposal_.canApply()) return;
  // A table of its own, which stays as it is if the editor's change report reaches modelChanged()
  // and recolours the proposal during the call.
  const LutTable table = proposal_.stopTable();
  runGuarded([&] {
    stops_.replaceStops(table, proposal_.stopBounds());
    // Comes after the stops, so that an exception from replaceStops() leaves no recipe for classes
    // that never went in.
    stops_.keepClassRecipe(recipeText(recipeOf(proposal_.parameters, proposal_.colourSource, proposal_.reverse)));
  });
}

// A plain QWidget does not close on Esc as a QDialog does, so the key is handled here and the
// others are passed on.
void ClassesWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ClassesWindow::hideEvent(QHideEvent* event) {
  // Done on hiding and not in the Close button's handler, so Esc and the window's own close button
  // clear the lines as well.
  if (graph_) graph_->setProposedBounds({});
  QWidget::hideEvent(event);
}

}  // namespace tintora
