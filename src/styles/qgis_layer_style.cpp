/*
 * Writes classes as a QGIS graduated renderer and supplies the symbol and document text that other
 * renderers reuse. qgisLayerStyle collects ranges and symbols side by side in one pass, because
 * the format keeps them in separate lists tied together by symbol name, then wraps both in
 * qgisStyleDocument.
 */
#include "styles/qgis_layer_style.h"

#include <cmath>

#include "util/xml_text.h"

namespace tintora {

namespace {

// Unpacks red from the high byte down and adds full opacity: 16744448 (0xFF8000) gives
// "255,128,0,255". The masks drop whatever lies above the low 24 bits.
std::string channelsText(int32_t rgb) {
  return std::to_string((rgb >> 16) & 0xFF) + "," + std::to_string((rgb >> 8) & 0xFF) + "," +
         std::to_string(rgb & 0xFF) + ",255";
}

// Outlines as QGIS draws them by default, so the style changes only the fills.
constexpr const char* kOutline = "35,35,35,255";

}  // namespace

// `name` goes in unescaped, which suits the decimal indices the renderers use; a name with markup
// characters must be escaped first.
std::string qgisFillSymbol(const std::string& name, int32_t colour) {
  return "      <symbol type=\"fill\" name=\"" + name +
         "\" alpha=\"1\" clip_to_extent=\"1\" force_rhr=\"0\">\n"
         "        <layer class=\"SimpleFill\" enabled=\"1\" locked=\"0\" pass=\"0\">\n"
         "          <prop k=\"color\" v=\"" + channelsText(colour) + "\"/>\n"
         "          <prop k=\"outline_color\" v=\"" + kOutline + "\"/>\n"
         "          <prop k=\"outline_style\" v=\"solid\"/>\n"
         "          <prop k=\"outline_width\" v=\"0.26\"/>\n"
         "          <prop k=\"outline_width_unit\" v=\"MM\"/>\n"
         "          <prop k=\"style\" v=\"solid\"/>\n"
         "        </layer>\n"
         "      </symbol>\n";
}

// `renderer` is inserted as markup, so its labels and field names must already be escaped.
std::string qgisStyleDocument(const std::string& renderer) {
  return "<!DOCTYPE qgis PUBLIC 'http://mrcc.com/qgis.dtd' 'SYSTEM'>\n"
         "<qgis version=\"3.22.0\" styleCategories=\"Symbology\">\n" + renderer + "</qgis>\n";
}

std::string qgisLayerStyle(const StyleClasses& classes, const std::string& field) {
  std::string ranges, symbols;
  for (std::size_t k = 0; k < classes.classes.size(); ++k) {
    const StyleClass& c = classes.classes[k];
    const std::string name = std::to_string(k);
    // Neighbouring classes share a bound, and a value on it belongs to the upper one. An excluded
    // upper of 1 is therefore written as 0.9999999999999999, the double just below, while the next
    // range starts at 1. A class that includes its upper bound keeps it unchanged.
    ranges += "      <range render=\"true\" symbol=\"" + name + "\" lower=\"" + exactBoundText(c.lower) + "\" upper=\"" +
              exactBoundText(c.upperIncluded ? c.upper : std::nextafter(c.upper, -INFINITY)) + "\" label=\"" + xmlEscaped(c.label) + "\"/>\n";
    symbols += qgisFillSymbol(name, c.colour);
  }
  return qgisStyleDocument(
         "  <renderer-v2 type=\"graduatedSymbol\" attr=\"" + xmlEscaped(field) +
         "\" graduatedMethod=\"GraduatedColor\" symbollevels=\"0\" enableorderby=\"0\" forceraster=\"0\">\n"
         "    <ranges>\n" + ranges + "    </ranges>\n    <symbols>\n" + symbols +
         "    </symbols>\n"
         "    <classificationMethod id=\"Manual\"/>\n"
         "  </renderer-v2>\n");
}

}  // namespace tintora
