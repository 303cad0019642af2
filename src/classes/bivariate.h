#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "classes/class_fit.h"
#include "classes/classification.h"

namespace tintora {

// One object of a map of two variables: its value on each axis and how many objects it stands for.
struct BivariateObject {
  double x = 0, y = 0;
  double count = 1;
};

// One cell of the grid: the objects in class xClass of the first variable and yClass of the second.
struct BivariateCell {
  int xClass = 0, yClass = 0;
  double xLower = 0, xUpper = 0, yLower = 0, yUpper = 0;  // the two axes' class bounds
  double count = 0;                                       // objects
  double share = 0;                                       // count / all objects with both values
  int32_t colour = 0;                                     // COLORREF 0x00BBGGRR, once coloured
};

struct BivariateClasses {
  Classification x, y;  // each axis classed on its own values, weighted by the counts
  FitMeasures xFit, yFit;
  // xCount * yCount cells; the cell of classes (i, j) is cells[j * xCount + i].
  std::vector<BivariateCell> cells;
  // Per object given, its cell, or -1 when it lacks a number on either axis (or its count is not
  // above zero): such an object is left out of both axes' classes.
  std::vector<int> objectCell;
  std::vector<std::string> notes;  // the axes' notes, each named by its axis
  std::string error;               // non-empty when either axis cannot be classed

  bool ok() const { return error.empty(); }
  int xCount() const { return x.classCount(); }
  int yCount() const { return y.classCount(); }
  static int cellIndex(int xClass, int yClass, int xCount) { return yClass * xCount + xClass; }
};

// Classes both axes (each by its own method and parameters; the second on a thread of its own, since
// they share nothing) and puts every object in its cell. The values are taken as the 32-bit floats
// the one-variable classes take (asSingles), values of one float merged with a note saying so. The
// axes' names ("x", "y" unless given) word the notes and the error.
BivariateClasses classifyBivariate(const std::vector<BivariateObject>& objects, const ClassParameters& xParameters,
                                   const ClassParameters& yParameters, const std::string& xName = "x",
                                   const std::string& yName = "y");

// The cells as a table, a header line and a line per cell from the light corner, row by row:
// cell (from 1), the two classes (from 1), the bounds of each (boundTexts), count, share, colour
// (#rrggbb); fields split by `separator`, numbers with a point.
std::string bivariateCellsText(const BivariateClasses& classes, char separator);

// The class of a value by the classes' upper bounds (lower < v <= upper; below the first class's
// upper bound the first class, above the last but one the last), as classesForBounds counts the data.
int classOfValue(const Classification& classes, double value);

}  // namespace tintora
