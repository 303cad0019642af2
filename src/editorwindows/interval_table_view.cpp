#include "editorwindows/interval_table_view.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyle>

#include "editor/editor_texts.h"
#include "lut/channels_qt.h"
#include "lut/color_eval.h"
#include "lut/colour_difference.h"
#include "util/bridge_qt.h"
#include "util/legend_numbers.h"
#include "util/numbers.h"

namespace tintora {

class IntervalTableModel : public QAbstractTableModel {
 public:
  IntervalTableModel(const EditorView& model, QObject* parent) : QAbstractTableModel(parent), model_(model) {}
  // A drag changes two rows among thousands: with as many rows as before, the view (which reads the
  // rows it shows as it paints) is only repainted. True when the rows were reset.
  bool reload() {
    const int rows = std::max(0, model_.rowCount() - 1);
    if (rows == rows_) return false;
    beginResetModel();
    rows_ = rows;
    endResetModel();
    return true;
  }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& = {}) const override { return 5; }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static const char* const kHeaders[] = {"Range", "Colour", "Method", "Objects", "Share"};
    if (role != Qt::DisplayRole) return {};
    return orientation == Qt::Horizontal ? QVariant(kHeaders[section]) : QVariant(section + 1);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const int k = index.row();
    if (k < 0 || k + 1 >= model_.rowCount()) return {};
    const char separator = decimalSeparator();
    const double objects = model_.intervalObjects(k), total = model_.objectTotal();
    if (role == Qt::DecorationRole && index.column() == 1)
      return qColorOf(simulateVision(classColour(k), model_.preview()));
    if (role == Qt::TextAlignmentRole && index.column() >= 3) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == 1)
      return QString("#%1 (red, green, blue)").arg(toHostColor(classColour(k)), 6, 16, QChar('0'));
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
      case 0:
        return qText((singleToText(model_.row(k).GetValue(), separator) + " to " +
                      singleToText(model_.row(k + 1).GetValue(), separator)));
      case 1: return QString();  // the swatch says it
      case 2: return model_.row(k).GetMode() < 6 ? kMethodNames[model_.row(k).GetMode()] : "";
      case 3: return qText(numberToText(objects, separator, 15));
      default: return total > 0 ? qText(percentText(objects / total, separator)) : QString();
    }
  }

 private:
  // The colour in the middle of interval k, as the checks take it.
  int32_t classColour(int k) const {
    const ColorTableRow& lower = model_.row(k);
    if (lower.GetMode() == kNone) return lower.GetColor();
    return BlendColor(lower.GetColor(), model_.row(k + 1).GetColor(), ShapeFraction(lower.GetMode(), 0.5f));
  }

  const EditorView& model_;
  int rows_ = 0;
};

IntervalTableView::IntervalTableView(const EditorView& model, QWidget* parent)
    : QTableView(parent), table_(new IntervalTableModel(model, this)) {
  setObjectName("Intervals");
  setModel(table_);
  verticalHeader()->setDefaultSectionSize(20);
  sizeColumns();
}

void IntervalTableView::sizeColumns() {
  // The short columns take the width of their widest text (the caption, a method's name, seven
  // digits of objects, "100.0 %"); the range, whose texts vary most, takes what is left, and the
  // panel is made wide enough in the face it is shown in that a range of two four-decimal values
  // fits beside them, so the share stays in view at the panel's default width.
  QHeaderView* header = horizontalHeader();
  const char* const widest[] = {"0.0000 to 0.0000", "", "Log+", "0000000", "100.0 %"};
  int columns = 0;
  for (int c = 0; c < 5; ++c) {
    const QString caption = table_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    const int text = std::max(header->fontMetrics().horizontalAdvance(caption),
                              fontMetrics().horizontalAdvance(QString(widest[c])));
    columns += text + 12;
    if (c == 0) continue;
    header->setSectionResizeMode(c, QHeaderView::Fixed);
    header->resizeSection(c, text + 12);
  }
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  // Beside the columns: the row numbers (five digits), the vertical scroll bar, the frames.
  neededWidth_ = columns + fontMetrics().horizontalAdvance("00000") + 8 +
                 style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * frameWidth();
}

void IntervalTableView::follow(const std::vector<int>& moved, bool all) {
  if (table_->reload() || all) {
    viewport()->update();
    return;
  }
  for (int k : moved) viewport()->update(QRect(0, rowViewportPosition(k), viewport()->width(), rowHeight(k)));
}

}  // namespace tintora
