#pragma once

#include <QString>
#include <QTableWidget>
#include <cstddef>

#include "lut/colour_vision.h"

namespace tintora {

class ClassesProposal;

// The Classes window's table of classes: a swatch, the bounds, the stop where it is not the class's
// lower bound, the objects and the share of each class, an empty class greyed. Only its inner
// bounds can be typed over.
class ClassTable : public QTableWidget {
  Q_OBJECT
 public:
  explicit ClassTable(QWidget* parent);

  // Lists the proposal's classes, none where it cannot be applied; the swatches as `preview` sees
  // them. Raises no boundTyped.
  void showClasses(const ClassesProposal& proposal, Vision preview, char separator);

 signals:
  // The user typed `value` over bound `at` (an inner one: 1 is the upper bound of the first class).
  void boundTyped(std::size_t at, double value);
  // The user typed `text`, not a number, over an inner bound; the table still shows it.
  void boundRejected(const QString& text);

 private:
  void typeBound(QTableWidgetItem* item);
};

}  // namespace tintora
