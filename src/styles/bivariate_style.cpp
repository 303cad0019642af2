/*
 * Builds the style of a two-variable map as text, with one rule and one fill per cell, in QGIS or
 * SLD form. bivariateStyleText picks the form; either way the two ranges of a cell become
 * comparisons on the two fields, the rules are joined in cell order, and the format's document
 * writer wraps the result.
 */
#include "styles/bivariate_style.h"

#include "styles/qgis_layer_style.h"
#include "styles/sld_style.h"
#include "util/xml_text.h"

namespace tintora {

namespace {

// A field in a QGIS expression: in double quotes, a quote inside doubled.
std::string columnReference(const std::string& field) {
  // A field named a"b becomes "a""b"; a quote left single would end the name early.
  std::string text = "\"";
  for (char c : field) text += c == '"' ? std::string("\"\"") : std::string(1, c);
  return text + "\"";
}

// Appends to `filter`, so a call for x and then one for y give a single chain: above 1 and at most
// 2, then above 3, reads "x" > 1 AND "x" <= 2 AND "y" > 3. An open end adds nothing, and the test
// for an empty filter keeps AND from coming first.
void addExpression(std::string& filter, const std::string& field, const StyleRange& range) {
  const std::string column = columnReference(field);
  if (range.above) filter += (filter.empty() ? "" : " AND ") + column + " > " + exactBoundText(*range.above);
  if (range.atMost) filter += (filter.empty() ? "" : " AND ") + column + " <= " + exactBoundText(*range.atMost);
}

std::string qgisRules(const std::vector<BivariateStyleCell>& cells, const std::string& xField, const std::string& yField) {
  std::string rules, symbols;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    std::string filter;
    addExpression(filter, xField, cells[k].x);
    addExpression(filter, yField, cells[k].y);
    const std::string name = std::to_string(k);
    // The rule finds its fill by the symbol's name, so both must use the same index. The filter is
    // escaped as a whole because its quotes and comparison signs stand inside an attribute.
    rules += "      <rule key=\"{cell-" + std::to_string(k + 1) + "}\" symbol=\"" + name + "\" label=\"" +
             xmlEscaped(cells[k].label) + "\" filter=\"" + xmlEscaped(filter) + "\"/>\n";
    symbols += qgisFillSymbol(name, cells[k].colour);
  }
  return qgisStyleDocument("  <renderer-v2 type=\"RuleRenderer\" symbollevels=\"0\" enableorderby=\"0\" forceraster=\"0\">\n"
                           "    <rules key=\"{cells}\">\n" + rules + "    </rules>\n    <symbols>\n" + symbols +
                           "    </symbols>\n  </renderer-v2>\n");
}

// Writes no connective, since sldRule puts its whole filter inside one ogc:And; the x and y
// results can therefore simply be joined.
std::string sldComparisons(const std::string& field, const StyleRange& range) {
  std::string filter;
  if (range.above) filter += sldComparison("PropertyIsGreaterThan", field, *range.above);
  if (range.atMost) filter += sldComparison("PropertyIsLessThanOrEqualTo", field, *range.atMost);
  return filter;
}

}  // namespace

std::string bivariateStyleText(StyleFormat format, const std::vector<BivariateStyleCell>& cells,
                               const std::string& xField, const std::string& yField, const std::string& name) {
  if (format == StyleFormat::Qml) return qgisRules(cells, xField, yField);
  std::string rules;
  for (std::size_t k = 0; k < cells.size(); ++k)
    rules += sldRule("cell " + std::to_string(k + 1), cells[k].label,
                     sldComparisons(xField, cells[k].x) + sldComparisons(yField, cells[k].y), cells[k].colour);
  return sldDocument(name, rules);
}

}  // namespace tintora
