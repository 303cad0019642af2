#include "styles/sld_style.h"

#include "util/legend_numbers.h"
#include "util/xml_text.h"

namespace tintora {

namespace {

// Outlines as QGIS draws them by default, so the style changes only the fills.
constexpr const char* kOutline = "#232323";

std::string comparison(const char* op, const std::string& field, double value) {
  return std::string("              <ogc:") + op + ">\n                <ogc:PropertyName>" + xmlEscaped(field) +
         "</ogc:PropertyName>\n                <ogc:Literal>" + exactBoundText(value) + "</ogc:Literal>\n              </ogc:" +
         op + ">\n";
}

}  // namespace

std::string sldStyle(const StyleClasses& classes, const std::string& field, const std::string& name) {
  std::string rules;
  for (std::size_t k = 0; k < classes.classes.size(); ++k) {
    const StyleClass& c = classes.classes[k];
    rules += "        <Rule>\n          <Name>class " + std::to_string(k + 1) + "</Name>\n          <Title>" +
             xmlEscaped(c.label) + "</Title>\n          <ogc:Filter>\n            <ogc:And>\n" +
             comparison("PropertyIsGreaterThanOrEqualTo", field, c.lower) +
             comparison(c.upperIncluded ? "PropertyIsLessThanOrEqualTo" : "PropertyIsLessThan", field, c.upper) +
             "            </ogc:And>\n          </ogc:Filter>\n"
             "          <PolygonSymbolizer>\n"
             "            <Fill>\n              <CssParameter name=\"fill\">" + hexColour(c.colour) +
             "</CssParameter>\n            </Fill>\n"
             "            <Stroke>\n              <CssParameter name=\"stroke\">" + kOutline +
             "</CssParameter>\n              <CssParameter name=\"stroke-width\">0.26</CssParameter>\n"
             "            </Stroke>\n          </PolygonSymbolizer>\n        </Rule>\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<StyledLayerDescriptor version=\"1.0.0\" xmlns=\"http://www.opengis.net/sld\" "
         "xmlns:ogc=\"http://www.opengis.net/ogc\">\n"
         "  <NamedLayer>\n    <Name>" + xmlEscaped(name) + "</Name>\n    <UserStyle>\n      <Title>" +
         xmlEscaped(name) + "</Title>\n      <FeatureTypeStyle>\n" + rules +
         "      </FeatureTypeStyle>\n    </UserStyle>\n  </NamedLayer>\n</StyledLayerDescriptor>\n";
}

}  // namespace tintora
