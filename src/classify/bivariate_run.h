#pragma once

#include <optional>
#include <string>
#include <vector>

#include "classes/bivariate.h"
#include "classes/classification.h"
#include "classes/data_reader.h"
#include "lut/colour_spaces.h"
#include "styles/bivariate_style.h"

namespace tintora {

// tintora-classify with two --column: each axis classed by its own method, the objects put in the
// cells of an n x n grid coloured from a bivariate palette.
struct BivariateRun {
  std::string file;
  DataReadOptions reading;  // the first variable's column (and the counts)
  std::string column2;
  ClassParameters x, y;
  std::string palette = "blue-pink";
  ColourSpace space = ColourSpace::Lab;
  std::optional<std::string> out;  // a layer style (.qml, .sld) on the fields
  std::string field, field2;       // the layer's fields of the two variables
};

// The usage's lines for the two-variable run.
std::string bivariateUsage();

// The cells as a layer style's rules on the two fields: each range open at the grid's edge (so every
// value of the field falls in a class, as the classes take it), its bounds the doubles where the
// floats classed turn (highestDoubleAtMost), labelled by both ranges as the 2-D legend writes them.
std::vector<BivariateStyleCell> bivariateStyleCells(const BivariateClasses& classes, const std::string& field,
                                                    const std::string& field2);

// Reads, classes, prints the cells and the axes' fit, and notes the palette's failed checks; the exit
// code. Throws for data that cannot be read.
int classifyBivariateFile(const BivariateRun& run);

}  // namespace tintora
