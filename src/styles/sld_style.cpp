/*
 * Writes classes as SLD rules and supplies the pieces for styles with other rules. The text is
 * built from the inside out: comparisons from sldComparison form the filter body for sldRule, and
 * the joined rules form the body for sldDocument. Plain texts are escaped where they are inserted,
 * whereas filters and rules are already markup and go in as they are.
 */
#include "styles/sld_style.h"

#include "util/legend_numbers.h"
#include "util/xml_text.h"

namespace tintora {

namespace {

// Outlines as QGIS draws them by default, so the style changes only the fills.
constexpr const char* kOutline = "#232323";

}  // namespace

// `op` becomes both the opening and the closing tag, so it must be a bare element name without the
// ogc prefix.
std::string sldComparison(const char* op, const std::string& field, double value) {
  return std::string("              <ogc:") + op + ">\n                <ogc:PropertyName>" + xmlEscaped(field) +
         "</ogc:PropertyName>\n                <ogc:Literal>" + exactBoundText(value) + "</ogc:Literal>\n              </ogc:" +
         op + ">\n";
}

// The comparisons in `filter` are joined by the ogc:And here, so a feature must pass them all.
// Escaping `filter` would turn its elements into text.
std::string sldRule(const std::string& name, const std::string& title, const std::string& filter, int32_t colour) {
  return "        <Rule>\n          <Name>" + xmlEscaped(name) + "</Name>\n          <Title>" + xmlEscaped(title) +
         "</Title>\n          <ogc:Filter>\n            <ogc:And>\n" + filter +
         "            </ogc:And>\n          </ogc:Filter>\n"
         "          <PolygonSymbolizer>\n"
         "            <Fill>\n              <CssParameter name=\"fill\">" + hexColour(colour) +
         "</CssParameter>\n            </Fill>\n"
         "            <Stroke>\n              <CssParameter name=\"stroke\">" + kOutline +
         "</CssParameter>\n              <CssParameter name=\"stroke-width\">0.26</CssParameter>\n"
         "            </Stroke>\n          </PolygonSymbolizer>\n        </Rule>\n";
}

// The one `name` serves as both the layer's name and the style's title.
std::string sldDocument(const std::string& name, const std::string& rules) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<StyledLayerDescriptor version=\"1.0.0\" xmlns=\"http://www.opengis.net/sld\" "
         "xmlns:ogc=\"http://www.opengis.net/ogc\">\n"
         "  <NamedLayer>\n    <Name>" + xmlEscaped(name) + "</Name>\n    <UserStyle>\n      <Title>" +
         xmlEscaped(name) + "</Title>\n      <FeatureTypeStyle>\n" + rules +
         "      </FeatureTypeStyle>\n    </UserStyle>\n  </NamedLayer>\n</StyledLayerDescriptor>\n";
}

std::string sldStyle(const StyleClasses& classes, const std::string& field, const std::string& name) {
  std::string rules;
  for (std::size_t k = 0; k < classes.classes.size(); ++k) {
    const StyleClass& c = classes.classes[k];
    // SLD has a strict less-than, so a shared bound is written unchanged in both classes: with a
    // bound of 1, one rule tests < 1 and the next >= 1, and a value of 1 matches only the second.
    // Rule names count from 1, while the titles carry the labels.
    rules += sldRule("class " + std::to_string(k + 1), c.label,
                     sldComparison("PropertyIsGreaterThanOrEqualTo", field, c.lower) +
                         sldComparison(c.upperIncluded ? "PropertyIsLessThanOrEqualTo" : "PropertyIsLessThan", field, c.upper),
                     c.colour);
  }
  return sldDocument(name, rules);
}

}  // namespace tintora
