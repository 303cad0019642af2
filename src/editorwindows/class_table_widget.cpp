#include "editorwindows/class_table_widget.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <string>
#include <vector>

#include "editorwindows/classes_proposal.h"
#include "legend/legend.h"
#include "lut/channels_qt.h"
#include "util/bridge_qt.h"
#include "util/legend_numbers.h"
#include "util/numbers.h"
#include "util/services.h"

namespace tintora {

namespace {

constexpr int kFromColumn = 1, kToColumn = 2, kStopColumn = 3, kObjectsColumn = 4, kColumns = 6;

// Bounds are grouped by thousands, with the separator that is not the decimal one.
NumberStyle groupedStyle(char separator) {
  return NumberStyle{std::string(1, separator), separator == ',' ? "." : ","};
}
}  // namespace

ClassTable::ClassTable(QWidget* parent) : QTableWidget(0, kColumns, parent) {
  setHorizontalHeaderLabels({"", "From", "To", "Stop", "Objects", "Share"});
  horizontalHeaderItem(kStopColumn)
      ->setToolTip(
          "Where the LUT's stop below the class lies, where that is not the class's lower bound: midway "
          "between the classes, so every object keeps its class");
  // An inner bound can be typed over: the classes become manual breaks, the others kept.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::NoSelection);
  verticalHeader()->setDefaultSectionSize(20);
  // The bounds take the room the objects and shares (at most 256 rows) leave them.
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  horizontalHeader()->resizeSection(0, 24);
  for (int column = kObjectsColumn; column < kColumns; ++column)
    horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  setMinimumHeight(80);
  connect(this, &QTableWidget::itemChanged, this, &ClassTable::typeBound);
}

void ClassTable::typeBound(QTableWidgetItem* item) {
  // The table lists the classes of the bounds, so the last row's upper bound is the last bound.
  const std::size_t at = static_cast<std::size_t>(item->row() + (item->column() == kToColumn ? 1 : 0));
  if (at == 0 || at >= static_cast<std::size_t>(rowCount())) return;
  const std::string text = stdText(item->text().trimmed());
  const char separator = decimalSeparator();
  if (isNumericText(text, separator))
    emit boundTyped(at, textToNumber(text, separator));
  else
    emit boundRejected(qText(text));
}

void ClassTable::showClasses(const ClassesProposal& p, Vision preview, char separator) {
  const Classification& classes = p.classification();
  const std::vector<float>& stops = p.stops();
  const int rows = p.canApply() ? classes.classCount() : 0;
  // The method's bounds and the stops as a legend writes them, grouped, in one spelling with the
  // decimals that tell neighbours apart.
  const NumberStyle style = groupedStyle(separator);
  const std::vector<std::string> bounds =
      stopTexts(std::vector<float>(classes.bounds.begin(), classes.bounds.end()), style);
  const std::vector<std::string> stopsShown = stopTexts(stops, style);
  // The grey of the window's other greyed controls.
  const QColor emptyText = window()->palette().color(QPalette::Disabled, QPalette::Text);
  const QSignalBlocker filling(this);  // only a typed bound is an edit
  setRowCount(rows);
  for (int i = 0; i < rows; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    const ClassInterval& c = classes.classes[at];
    auto* swatch = new QTableWidgetItem;
    swatch->setBackground(qColorOf(simulateVision(p.colours()[at], preview)));
    swatch->setToolTip(qText(hexColour(toHostColor(p.colours()[at]))));
    setItem(i, 0, swatch);
    const bool stopElsewhere = stops[at] != static_cast<float>(c.lower);
    const QString cells[] = {
        qText(bounds[at]),
        qText(bounds[at + 1]),
        stopElsewhere ? qText(stopsShown[at]) : QString(),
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
        item->setForeground(emptyText);
        item->setToolTip("No objects in this class");
      }
      setItem(i, column, item);
    }
  }
}

}  // namespace tintora
