/*
 * Adds the ramp transforms to a menu and carries out the chosen one. "Scale…" and "Blend in…"
 * first ask for their settings in a modal dialog, and cancelling it returns before the ramp is
 * touched; the other two start at once. The transforms themselves go through run(), which shows
 * progress and turns exceptions into message boxes. A log scale passes through logScale() first,
 * since data at or below 0 need a further choice.
 */
#include "editorwindows/ramp_menu_qt.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <functional>

#include "editor/editor_view.h"
#include "editor/ramp_edits.h"
#include "ramps/ramp_text.h"
#include "util/bridge_qt.h"
#include "util/keyboard_qt.h"
#include "util/numbers.h"
#include "util/services.h"

namespace tintora {

namespace {

constexpr int kProgressSteps = 1000;
constexpr int kProgressDelayMs = 100;  // a quicker transform shows no progress at all

// Runs a transform with a progress display that appears only once it has taken 100 ms; a refusal is
// shown with its reason, and a result that needed looser tolerances says so.
void run(QWidget* parent, const QString& title, const std::function<double(const TransformProgress&)>& transform) {
  QProgressDialog progress(title + "…", QString(), 0, kProgressSteps, parent);
  progress.setObjectName("transformProgress");
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(kProgressDelayMs);
  // Reaching the last step would otherwise reset and hide the dialog by itself. Here reset() is
  // called on each path below, before a message box is shown.
  progress.setAutoReset(false);
  progress.setValue(0);
  try {
    // done is a fraction of the whole: 0.25 becomes step 250 of 1000. A returned factor of 1 or
    // less brings no message.
    const double looser = transform([&](double done) { progress.setValue(static_cast<int>(done * kProgressSteps)); });
    progress.reset();
    if (looser > 1)
      QMessageBox::information(
          parent, title,
          QString("The result keeps to %1 stops with tolerances %2 times looser.")
              .arg(kMaxTransformStops)
              .arg(qText(numberToText(looser, decimalSeparator(), 3))));
  } catch (const TransformError& refused) {
    progress.reset();
    QMessageBox::information(parent, title, qText(refused.what()));
  } catch (const std::exception& failed) {
    progress.reset();
    QMessageBox::warning(parent, title, qText(failed.what()));
  }
}

// A linear threshold that suits the data: the smallest magnitude above 0, at least a thousandth of
// the range.
double symlogThreshold(const EditorView& editor) {
  // HUGE_VAL stands for "no value other than 0 found". With data from -4 to 996 and a smallest
  // magnitude of 0.002, range / 1000 = 1 wins; with a smallest magnitude of 3, the result is 3.
  // Data of nothing but zeros give 1, so the threshold does not become 0.
  double smallest = HUGE_VAL;
  for (const DataRange::Point& p : editor.range().distribution())
    if (p.value != 0) smallest = std::min(smallest, std::abs(static_cast<double>(p.value)));
  const double range = static_cast<double>(editor.dataMax()) - editor.dataMin();
  return std::isfinite(smallest) ? std::max(smallest, range / 1000) : std::max(range / 1000, 1.0);
}

// With all data above 0 the scale is applied at once. Otherwise the user picks a symmetric log, a
// start at the smallest positive value where that is offered, or Cancel, which leaves the ramp as
// it is.
void logScale(const EditorView& editor, StopsCommand& stops, QWidget* parent) {
  if (editor.dataMin() > 0) {
    run(parent, "Scale", [&](const TransformProgress& p) {
      return scaleEditorRamp(editor, stops, {ScaleKind::Log10, 0, {}}, p);
    });
    return;
  }
  QMessageBox choice(
      QMessageBox::Question, "Scale",
      qText("The data reach down to " + rampNumber(editor.dataMin()) + ", and a log scale needs values above 0."),
      QMessageBox::Cancel, parent);
  choice.setObjectName("logChoice");
  QPushButton* symlog = choice.addButton("Symmetric log", QMessageBox::AcceptRole);
  symlog->setObjectName("cmdSymlog");
  QPushButton* positive = nullptr;
  // A start at the maximum itself would leave no range to scale: data from -5 to 3 whose only
  // positive value is 3 do not get this button.
  if (const auto start = smallestPositiveValue(editor); start && *start < editor.dataMax()) {
    positive = choice.addButton(qText("Start at " + rampNumber(*start)), QMessageBox::AcceptRole);
    positive->setObjectName("cmdSmallestPositive");
  }
  giveAccessKeys(&choice);
  choice.exec();
  if (choice.clickedButton() == symlog) {
    const ValueScale scale{ScaleKind::Symlog, symlogThreshold(editor), {}};
    run(parent, "Scale", [&](const TransformProgress& p) { return scaleEditorRamp(editor, stops, scale, p); });
  } else if (positive && choice.clickedButton() == positive) {
    run(parent, "Scale",
        [&](const TransformProgress& p) { return scaleEditorRampFromSmallestPositive(editor, stops, p); });
  }
}

// "Scale…": the kind of scale and its number.
void askScale(const EditorView& editor, StopsCommand& stops, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName("scaleDialog");
  dialog.setWindowTitle("Scale");
  auto* form = new QFormLayout(&dialog);
  auto* kind = new QComboBox(&dialog);
  kind->setObjectName("cmbScale");
  // The order here is shared with labels and defaults in describe() and with kinds further down,
  // which are all read by the combo box's index.
  kind->addItems({"Log10", "Symmetric log", "Power", "Centre", "Equalise to the data"});
  auto* number = new QLineEdit(&dialog);
  number->setObjectName("txtScaleNumber");
  auto* numberLabel = new QLabel(&dialog);
  form->addRow("Scale the ramp by", kind);
  form->addRow(numberLabel, number);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  const double middle = (static_cast<double>(editor.dataMin()) + editor.dataMax()) / 2;
  // Runs at each change of kind, so a number typed for the previous kind is replaced by the new
  // kind's default. An empty label marks a kind without a number and disables the field.
  auto describe = [&](int index) {
    const char* labels[] = {"", "Linear threshold", "Gamma", "Centre value", ""};
    // The centre defaults to 0 when the data lie on both sides of it, else to their middle: -2 to
    // 6 gives 0, 2 to 6 gives 4.
    const double defaults[] = {0, symlogThreshold(editor), 0.5,
                               editor.dataMin() < 0 && editor.dataMax() > 0 ? 0.0 : middle, 0};
    numberLabel->setText(labels[index]);
    number->setText(qText(rampNumber(defaults[index])));
    number->setEnabled(*labels[index] != '\0');
  };
  QObject::connect(kind, &QComboBox::currentIndexChanged, &dialog, describe);
  // The first item became current while the items were added, before the connection above existed,
  // so the first description is made by hand.
  describe(0);
  giveAccessKeys(&dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  const ScaleKind kinds[] = {ScaleKind::Log10, ScaleKind::Symlog, ScaleKind::Power, ScaleKind::Centre,
                             ScaleKind::Equalise};
  ValueScale scale{kinds[kind->currentIndex()], 0, {}};
  if (scale.kind == ScaleKind::Log10) return logScale(editor, stops, parent);
  if (number->isEnabled() && !readNumber(number->text().toStdString(), scale.parameter)) {
    QMessageBox::information(parent, "Scale", numberLabel->text() + " is not a number.");
    return;
  }
  run(parent, "Scale", [&](const TransformProgress& p) { return scaleEditorRamp(editor, stops, scale, p); });
}

// "Blend in…": the space, and the intervals (numbered from 1 for the user) it applies to.
void askBlend(const EditorView& editor, StopsCommand& stops, QWidget* parent, int interval) {
  const int intervals = static_cast<int>(editor.lutTable().size()) - 1;
  if (intervals < 1) return;
  QDialog dialog(parent);
  dialog.setObjectName("blendDialog");
  dialog.setWindowTitle("Blend in");
  auto* form = new QFormLayout(&dialog);
  auto* space = new QComboBox(&dialog);
  space->setObjectName("cmbSpace");
  space->addItems({"CIELAB", "Msh (diverging)", "Oklab"});
  auto* first = new QSpinBox(&dialog);
  auto* last = new QSpinBox(&dialog);
  first->setObjectName("spnFirstInterval");
  last->setObjectName("spnLastInterval");
  for (QSpinBox* box : {first, last}) box->setRange(1, intervals);
  // An interval of -1 preselects the whole ramp; interval 2 puts 3 in both boxes.
  first->setValue(interval >= 0 ? interval + 1 : 1);
  last->setValue(interval >= 0 ? interval + 1 : intervals);
  auto* whole = new QPushButton("Whole ramp", &dialog);
  whole->setObjectName("cmdWholeRamp");
  QObject::connect(whole, &QPushButton::clicked, &dialog, [=] {
    first->setValue(1);
    last->setValue(intervals);
  });
  form->addRow("Blend in", space);
  form->addRow("From interval", first);
  form->addRow("To interval", last);
  form->addRow(whole);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  giveAccessKeys(&dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  const ColourSpace spaces[] = {ColourSpace::Lab, ColourSpace::Msh, ColourSpace::Oklab};
  const ColourSpace chosen = spaces[space->currentIndex()];
  // The two ends may be entered in either order, and change here from counting from 1 to counting
  // from 0: first 5 and last 2 give from = 1 and to = 4.
  const int from = std::min(first->value(), last->value()) - 1, to = std::max(first->value(), last->value()) - 1;
  run(parent, "Blend in",
      [&](const TransformProgress& p) { return blendEditorRamp(editor, stops, chosen, from, to, p); });
}

}  // namespace

void addRampTransformEntries(QMenu& menu, const EditorView& editor, StopsCommand& stops, QWidget* parent,
                             int interval) {
  // The actions keep references to editor and stops, so both must outlive the menu's entries.
  // Naming parent as the context drops the connection when that widget is destroyed.
  menu.addAction("Scale…", parent, [&editor, &stops, parent] { askScale(editor, stops, parent); })
      ->setObjectName("actScale");
  menu.addAction("Blend in…", parent,
                 [&editor, &stops, parent, interval] { askBlend(editor, stops, parent, interval); })
      ->setObjectName("actBlend");
  menu.addAction("Even out lightness", parent,
                 [&editor, &stops, parent] {
                   run(parent, "Even out lightness",
                       [&](const TransformProgress& p) { return evenEditorLightness(editor, stops, p); });
                 })
      ->setObjectName("actEvenLightness");
  menu.addAction("Reverse", parent,
                 [&editor, &stops, parent] {
                   // Reversing reports no progress; run() still handles its exceptions, and the
                   // returned 1.0 keeps it from announcing looser tolerances.
                   run(parent, "Reverse", [&](const TransformProgress&) {
                     reverseEditorRamp(editor, stops);
                     return 1.0;
                   });
                 })
      ->setObjectName("actReverse");
}

}  // namespace tintora
