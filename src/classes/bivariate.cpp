#include "classes/bivariate.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

#include "lut/channels.h"
#include "util/legend_numbers.h"
#include "util/numbers.h"

namespace tintora {

namespace {

bool usable(const BivariateObject& o) {
  return std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.count) && o.count > 0;
}

ClassData axisData(const std::vector<BivariateObject>& objects, double BivariateObject::*axis) {
  std::vector<ClassValue> pairs;
  pairs.reserve(objects.size());
  for (const BivariateObject& o : objects)
    if (usable(o)) pairs.push_back({o.*axis, o.count});
  return ClassData(std::move(pairs));
}

}  // namespace

int classOfValue(const Classification& classes, double value) {
  const auto& list = classes.classes;
  if (list.size() < 2) return 0;
  const auto at = std::lower_bound(list.begin(), list.end() - 1, value,
                                   [](const ClassInterval& c, double v) { return c.upper < v; });
  return static_cast<int>(at - list.begin());
}

BivariateClasses classifyBivariate(const std::vector<BivariateObject>& objects, const ClassParameters& xParameters,
                                   const ClassParameters& yParameters, const std::string& xName,
                                   const std::string& yName) {
  BivariateClasses result;
  ClassData xData, yData;
  std::exception_ptr failed;
  std::thread second([&] {
    try {
      yData = axisData(objects, &BivariateObject::y);
      if (!yData.empty()) {
        result.y = classify(yData, yParameters);
        if (result.y.ok()) result.yFit = fitMeasures(yData, result.y.classes);
      }
    } catch (...) {
      failed = std::current_exception();
    }
  });
  xData = axisData(objects, &BivariateObject::x);
  if (!xData.empty()) {
    result.x = classify(xData, xParameters);
    if (result.x.ok()) result.xFit = fitMeasures(xData, result.x.classes);
  }
  second.join();
  if (failed) std::rethrow_exception(failed);
  if (xData.empty()) {
    result.error = "no object has a number on both axes";
    return result;
  }
  for (const auto& [axis, name] : {std::pair{&result.x, &xName}, std::pair{&result.y, &yName}}) {
    if (!axis->ok() && result.error.empty()) result.error = *name + ": " + axis->error;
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
  result.objectCell.assign(objects.size(), -1);
  for (std::size_t k = 0; k < objects.size(); ++k) {
    const BivariateObject& o = objects[k];
    if (!usable(o)) continue;
    const int i = classOfValue(result.x, o.x), j = classOfValue(result.y, o.y);
    const int cell = BivariateClasses::cellIndex(i, j, nx);
    result.objectCell[k] = cell;
    result.cells[cell].count += o.count;
  }
  const double total = xData.total();
  for (BivariateCell& cell : result.cells) cell.share = total > 0 ? cell.count / total : 0;
  return result;
}

std::string bivariateCellsText(const BivariateClasses& classes, char separator) {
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
  for (std::size_t c = 0; c < classes.cells.size(); ++c) {
    const BivariateCell& cell = classes.cells[c];
    line({std::to_string(c + 1), std::to_string(cell.xClass + 1), std::to_string(cell.yClass + 1),
          number(cell.xLower, 7), number(cell.xUpper, 7), number(cell.yLower, 7), number(cell.yUpper, 7),
          number(cell.count, 15), number(cell.share, 6), hexColour(toHostColor(cell.colour))});
  }
  return text;
}

}  // namespace tintora
