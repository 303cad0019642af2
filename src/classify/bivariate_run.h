#pragma once

#include <optional>
#include <string>

#include "classes/classification.h"
#include "classes/data_reader.h"
#include "lut/colour_spaces.h"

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
};

// The usage's lines for the two-variable run.
std::string bivariateUsage();

// Reads, classes, prints the cells and the axes' fit, and notes the palette's failed checks; the exit
// code. Throws for data that cannot be read.
int classifyBivariateFile(const BivariateRun& run);

}  // namespace tintora
