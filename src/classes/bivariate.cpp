/*
 * Classes objects on two variables at once: each axis is classified on its own from the same
 * usable objects, then every pair of an x and a y class becomes a cell, and each usable object is
 * counted into the cell where its two classes meet. No cells are built when no object is usable or
 * an axis fails. The text export writes one line per cell under a header.
 */
#include "classes/bivariate.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "classes/bound_texts.h"
#include "lut/channels.h"
#include "util/legend_numbers.h"
#include "util/numbers.h"
#include "util/side_by_side.h"

namespace tintora {

namespace {

// Both values as the 32-bit floats classed (asSingle), so a value beyond the float range is none.
bool usable(const BivariateObject& o) {
  return std::isfinite(asSingle(o.x)) && std::isfinite(asSingle(o.y)) && std::isfinite(o.count) && o.count > 0;
}

// An axis's values as the one-variable run takes them (asSingles): values that are one float are one
// value, their objects added, so the cells count what a float's colour covers. `merged` is the note.
ClassData axisData(const std::vector<BivariateObject>& objects, double BivariateObject::*axis, std::string& merged) {
  std::vector<ClassValue> pairs;
  pairs.reserve(objects.size());
  // Both numbers are required whichever axis is gathered, so an object without a y is left out of
  // the x classes too and both axes weigh the same objects.
  for (const BivariateObject& o : objects)
    if (usable(o)) pairs.push_back({o.*axis, o.count});
  const ClassData given(std::move(pairs));
  ClassData singles = asSingles(given);
  merged = singlesNote(given.size(), singles.size());
  return singles;
}

}  // namespace

int classOfValue(const Classification& classes, double value) {
  const auto& list = classes.classes;
  if (list.size() < 2) return 0;
  // Finds the first class whose upper bound is not below the value, so a value on a bound belongs
  // to the class under it. The last class is left out of the search and takes whatever lies
  // beyond. With upper bounds 10, 20 and 30, the value 10 gives 0, 10.5 gives 1 and 35 gives 2.
  const auto at = std::lower_bound(list.begin(), list.end() - 1, value,
                                   [](const ClassInterval& c, double v) { return c.upper < v; });
  return static_cast<int>(at - list.begin());
}

BivariateClasses classifyBivariate(const std::vector<BivariateObject>& objects, const ClassParameters& xParameters,
                                   const ClassParameters& yParameters, const std::string& xName,
                                   const std::string& yName) {
  BivariateClasses result;
  ClassData xData, yData;
  std::string xMerged, yMerged;
  const auto classAxis = [&](ClassData& data, double BivariateObject::*axis, const ClassParameters& parameters,
                             Classification& classes, FitMeasures& fit, std::string& merged) {
    data = axisData(objects, axis, merged);
    if (data.empty()) return;
    classes = classify(data, parameters);
    if (classes.ok()) fit = fitMeasures(data, classes.classes);
  };
  // The two tasks share only the objects, which they read; each writes its own data, classes, fit
  // and note, so neither depends on the other's order.
  runSideBySide([&] { classAxis(yData, &BivariateObject::y, yParameters, result.y, result.yFit, yMerged); },
                [&] { classAxis(xData, &BivariateObject::x, xParameters, result.x, result.xFit, xMerged); });
  // Testing one axis is enough, because both take the same objects.
  if (xData.empty()) {
    result.error = "no object has a number on both axes";
    return result;
  }
  for (const auto& [axis, name, merged] :
       {std::tuple{&result.x, &xName, &xMerged}, std::tuple{&result.y, &yName, &yMerged}}) {
    // The x axis comes first, so its error is the one kept when both fail. Notes are gathered
    // before the return below and so survive a failure.
    if (!axis->ok() && result.error.empty()) result.error = *name + ": " + axis->error;
    if (!merged->empty()) result.notes.push_back(*name + ": " + *merged);
    for (const std::string& note : axis->notes) result.notes.push_back(*name + ": " + note);
  }
  if (!result.ok()) return result;

  const int nx = result.xCount(), ny = result.yCount();
  result.cells.resize(static_cast<std::size_t>(nx) * ny);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      BivariateCell& cell = result.cells[BivariateClasses::cellIndex(i, j, nx)];
      cell.xClass = i;
      cell.yClass = j;
      cell.xLower = result.x.classes[i].lower;
      cell.xUpper = result.x.classes[i].upper;
      cell.yLower = result.y.classes[j].lower;
      cell.yUpper = result.y.classes[j].upper;
    }
  // Runs parallel to the objects given; -1 stays for those that are not usable.
  result.objectCell.assign(objects.size(), -1);
  for (std::size_t k = 0; k < objects.size(); ++k) {
    const BivariateObject& o = objects[k];
    if (!usable(o)) continue;
    // Looked up as the floats the bounds were computed from. The double 0.7 is slightly above its
    // float, so unrounded it could pass a bound at that float and land one class too high.
    const int i = classOfValue(result.x, asSingle(o.x)), j = classOfValue(result.y, asSingle(o.y));
    const int cell = BivariateClasses::cellIndex(i, j, nx);
    result.objectCell[k] = cell;
    result.cells[cell].count += o.count;
  }
  // The x total covers each usable object once, so it serves as the whole for the cells: a count
  // of 5 out of 20 gives a share of 0.25.
  const double total = xData.total();
  for (BivariateCell& cell : result.cells) cell.share = total > 0 ? cell.count / total : 0;
  return result;
}

std::string bivariateCellsText(const BivariateClasses& classes, char separator) {
  // Comparing with zero also catches negative zero, which is then written without a sign.
  const auto number = [](double x, int digits) { return numberToText(x == 0 ? 0.0 : x, '.', digits); };
  std::string text;
  const auto line = [&](std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& f : fields) {
      text += (first ? "" : std::string(1, separator)) + f;
      first = false;
    }
    text += "\n";
  };
  line({"cell", "x", "y", "x lower", "x upper", "y lower", "y upper", "count", "share", "colour"});
  // The bounds at the precision of the floats classed, as the Classes window's table writes them.
  const NumberStyle point{".", ""};
  // Neighbouring classes share a bound text: class 0 reads texts 0 and 1, class 1 reads texts 1
  // and 2.
  const std::vector<std::string> x = boundTexts(classes.x.bounds, point), y = boundTexts(classes.y.bounds, point);
  for (std::size_t c = 0; c < classes.cells.size(); ++c) {
    const BivariateCell& cell = classes.cells[c];
    line({std::to_string(c + 1), std::to_string(cell.xClass + 1), std::to_string(cell.yClass + 1), x[cell.xClass],
          x[cell.xClass + 1], y[cell.yClass], y[cell.yClass + 1], number(cell.count, 15), number(cell.share, 6),
          hexColour(toHostColor(cell.colour))});
  }
  return text;
}

}  // namespace tintora
