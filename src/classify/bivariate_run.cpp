#include "classify/bivariate_run.h"

#include <iostream>

#include "classes/bivariate.h"
#include "classes/bivariate_palettes.h"
#include "util/numbers.h"

namespace tintora {

std::string bivariateUsage() {
  return
    "  Two variables: DATA --column A --column B --method M [--method2 M2] --classes 3|4\n"
    "  [--palette NAME] [--oklab]: each column classed on its own values (by M, the second by M2 when\n"
    "  given), an object's cell y * n + x (x the class of A, y of B, from 0); prints per cell its\n"
    "  classes, bounds, count, share and colour, then each axis's GVF and GADF. --palette: a grid of\n"
    "  n x n colours, blended in CIELAB (or Oklab) from the light corner: " +
         bivariatePaletteNames() + "; a note names the neighbouring cells readers may not tell apart.\n";
}

int classifyBivariateFile(const BivariateRun& run) {
  const std::optional<BivariateCorners> corners = bivariateCornersByName(run.palette, run.space);
  if (!corners) {
    std::cerr << "tintora-classify: --palette " << run.palette << ": give " << bivariatePaletteNames() << "\n";
    return 2;
  }
  const DataReading read = readClassDataFile(run.file, run.reading, run.column2);
  for (const std::string& note : read.notes) std::cerr << "note: " << note << "\n";
  BivariateClasses classes = classifyBivariate(read.objects, run.x, run.y, *run.reading.column, run.column2);
  for (const std::string& note : classes.notes) std::cerr << "note: " << note << "\n";
  if (!classes.ok()) {
    std::cerr << "tintora-classify: " << run.file << ": " << classes.error << "\n";
    return 1;
  }
  const BivariatePalette palette = blendedGrid(*corners, classes.xCount(), classes.yCount(), run.space);
  colourCells(classes, palette);
  for (const std::string& failure : checkPalette(palette).failures)
    std::cerr << "note: palette " << run.palette << ": " << failure << "\n";
  const auto fit = [](double x) { return numberToText(x, '.', 6); };
  std::cout << bivariateCellsText(classes, '\t') << "GVF x\t" << fit(classes.xFit.gvf) << "\nGVF y\t"
            << fit(classes.yFit.gvf) << "\nGADF x\t" << fit(classes.xFit.gadf) << "\nGADF y\t"
            << fit(classes.yFit.gadf) << "\n";
  return 0;
}

}  // namespace tintora
