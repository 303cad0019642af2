#pragma once

#include <QTableView>
#include <vector>

#include "editor/editor_view.h"

namespace tintora {

class IntervalTableModel;

// The intervals between the editor's stops as table rows (range, colour, method, objects, share),
// read from the editor as they are painted: only the rows in view are read. The short columns are
// sized to their widest texts in the face it is shown in; the range takes what is left.
class IntervalTableView : public QTableView {
 public:
  IntervalTableView(const EditorView& model, QWidget* parent);
  // The width that shows every column with a range of two four-decimal values, the row numbers,
  // the vertical scroll bar and the frames.
  int neededWidth() const { return neededWidth_; }
  // Follows the editor: every row when the row count changed or `all`, else only the rows `moved`.
  void follow(const std::vector<int>& moved, bool all);

 private:
  void sizeColumns();

  IntervalTableModel* table_;
  int neededWidth_ = 0;
};

}  // namespace tintora
