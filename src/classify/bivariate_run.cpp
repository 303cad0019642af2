/*
 * Runs the two-variable classification from a data file to printed text and, when asked, a layer
 * style. The data are read once for both columns, classed, and only then coloured, because the
 * palette grid takes its size from the classes found. The style is built from the coloured cells,
 * so colourCells has to come before bivariateStyleCells. Results go to standard output, notes and
 * errors to standard error, which keeps the table clean to redirect.
 */
#include "classify/bivariate_run.h"

#include <iostream>

#include "classes/bivariate.h"
#include "classes/bivariate_palettes.h"
#include "legend/legend.h"
#include "lut/channels.h"
#include "styles/bivariate_style.h"
#include "styles/style_classes.h"
#include "util/legend_numbers.h"
#include "util/misc_files.h"
#include "util/native_path.h"
#include "util/numbers.h"

namespace tintora {

std::string bivariateUsage() {
  return "  Two variables: DATA --column A --column B --method M [--method2 M2] --classes 3|4\n"
         "  [--palette NAME] [--oklab] [--out STYLE.qml|STYLE.sld [--field A] [--field2 B]]: each column\n"
         "  classed on its own values (by M, the second by M2 when given), an object's cell y * n + x (x\n"
         "  the class of A, y of B, from 0); prints per cell its classes, bounds, count, share and colour,\n"
         "  then each axis's GVF and GADF; --out writes the cells as a layer style on the fields A and B.\n"
         "  --palette: n x n colours blended in CIELAB (or Oklab) from the light corner, default\n"
         "  blue-pink; a note names the neighbouring cells readers may not tell apart. The palettes:\n"
         "    " + bivariatePaletteNames() + "\n";
}

std::vector<BivariateStyleCell> bivariateStyleCells(const BivariateClasses& classes, const std::string& field,
                                                    const std::string& field2) {
  std::vector<BivariateStyleCell> cells;
  // The classes took the values as floats: each bound turns where the layer's doubles become a
  // float above it, so a reader comparing doubles puts every feature in the cell that counted it.
  const auto range = [](int k, int count, double lower, double upper) {
    // The outermost classes stay open at their outer end: of three classes, the first has only an
    // upper limit, the middle one both and the last only a lower one. Features beyond the classed
    // data's ends thus still fall in a cell.
    return StyleRange{k > 0 ? std::optional(highestDoubleAtMost(lower)) : std::nullopt,
                      k + 1 < count ? std::optional(highestDoubleAtMost(upper)) : std::nullopt};
  };
  // The bounds as the 2-D legend writes them, so the style's labels read as the legend does.
  const std::vector<std::string> xTexts = boundLabels(classes.x.bounds), yTexts = boundLabels(classes.y.bounds);
  for (const BivariateCell& cell : classes.cells) {
    // An axis has one more bound than classes, so class k lies between texts k and k + 1. The
    // escaped bytes are an en dash in UTF-8.
    const std::string label = field + " " + xTexts[cell.xClass] + " \xE2\x80\x93 " + xTexts[cell.xClass + 1] + ", " +
                              field2 + " " + yTexts[cell.yClass] + " \xE2\x80\x93 " + yTexts[cell.yClass + 1];
    cells.push_back({range(cell.xClass, classes.xCount(), cell.xLower, cell.xUpper),
                     range(cell.yClass, classes.yCount(), cell.yLower, cell.yUpper), toHostColor(cell.colour), label});
  }
  return cells;
}

// Returns 2 for an unknown palette name, found before the data are read, 1 when the data cannot be
// classed or styled, and 0 otherwise. The caller must have set run.reading.column, which is
// dereferenced without a test.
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
  // A palette that fails its checks is still used; each failure only adds a note and leaves the
  // exit code alone.
  for (const std::string& failure : checkPalette(palette).failures)
    std::cerr << "note: palette " << run.palette << ": " << failure << "\n";
  const auto fit = [](double x) { return numberToText(x, '.', 6); };
  std::cout << bivariateCellsText(classes, '\t') << "GVF x\t" << fit(classes.xFit.gvf) << "\nGVF y\t"
            << fit(classes.yFit.gvf) << "\nGADF x\t" << fit(classes.xFit.gadf) << "\nGADF y\t"
            << fit(classes.yFit.gadf) << "\n";
  if (run.out) {
    // With a single class on an axis, range would leave both its limits open and the style would
    // not divide that field at all. The cells and fit figures have already been printed by then,
    // so only the style is withheld.
    if (classes.xCount() < 2 || classes.yCount() < 2) {
      std::cerr << "tintora-classify: " << run.file << ": a layer style needs two classes or more of each variable\n";
      return 1;
    }
    const std::string name = pathText(nativePath(run.file).stem());
    replaceFile(*run.out, bivariateStyleText(*styleFormatFromPath(*run.out), bivariateStyleCells(classes, run.field, run.field2), run.field,
                                             run.field2, name));
  }
  return 0;
}

}  // namespace tintora
