/*
 * Checks how a file name selects a style format, and how one table of two classes is written as
 * QGIS ranges and as SLD rules. Both writers get the same classes, so the texts differ only by
 * what each format can say about a bound. The field and layer names hold quotes, ampersands and
 * angle brackets to show that they are escaped.
 */
#include "styles/layer_style.h"

#include <gtest/gtest.h>

#include "styles/qgis_layer_style.h"
#include "styles/sld_style.h"

namespace tintora {
namespace {

// The stops keep red in the low byte, so 0xFF0000 is written as 0,0,255. The last stop repeats the
// colour below it, so it closes the second class at 20 and adds no third.
StyleClasses twoClasses() {
  // Blue below 10, red from 10 to 20 and on 20 itself.
  return styleClassesOf({LutEntry::stop(0, kNone, 0xFF0000, 10), LutEntry::stop(10, kNone, 0x0000FF, 20),
                         LutEntry::stop(20, kNone, 0x0000FF, 20)});
}

TEST(LayerStyle, FormatsByTheFileName) {
  EXPECT_EQ(styleFormatFromPath("a/style.qml"), StyleFormat::Qml);
  EXPECT_EQ(styleFormatFromPath("STYLE.SLD"), StyleFormat::Sld);
  EXPECT_EQ(styleFormatFromPath("style.xml"), std::nullopt);
  EXPECT_EQ(styleFormatFromPath("qml"), std::nullopt);
}

// QGIS takes both bounds and the first range that holds a value: the first range stops a double
// short of the second's lower bound, so 10 itself is red, as the LUT colours it.
TEST(LayerStyle, QgisRangesEndADoubleShortOfTheNextClass) {
  const std::string qml = qgisLayerStyle(twoClasses(), "rate \"%\"");
  EXPECT_NE(qml.find("<renderer-v2 type=\"graduatedSymbol\" attr=\"rate &quot;%&quot;\""), std::string::npos) << qml;
  // Half the smallest float below 0 still rounds to 0.
  EXPECT_NE(qml.find("<range render=\"true\" symbol=\"0\" lower=\"-7.006492321624085e-46\" upper=\"9.99999952316284\" "
                     "label=\"0 \xe2\x80\x93 10\"/>"),
            std::string::npos)
      << qml;
  // Floats above 20 are 2^-19 apart, so doubles up to 20 + 2^-20 still round to 20; that sum is
  // the upper bound here.
  EXPECT_NE(qml.find("<range render=\"true\" symbol=\"1\" lower=\"9.999999523162842\" upper=\"20.000000953674316\" "
                     "label=\"10 \xe2\x80\x93 20\"/>"),
            std::string::npos)
      << qml;
  EXPECT_NE(qml.find("<symbol type=\"fill\" name=\"1\""), std::string::npos);
  EXPECT_NE(qml.find("<prop k=\"color\" v=\"255,0,0,255\"/>"), std::string::npos);
  EXPECT_NE(qml.find("<prop k=\"color\" v=\"0,0,255,255\"/>"), std::string::npos);
}

TEST(LayerStyle, SldRulesPutABoundWhereTheLutDoes) {
  const std::string sld = sldStyle(twoClasses(), "a<b", "rates & more");
  EXPECT_NE(sld.find("<NamedLayer>\n    <Name>rates &amp; more</Name>"), std::string::npos) << sld;
  EXPECT_NE(sld.find("          <Title>10 \xe2\x80\x93 20</Title>\n"
                     "          <ogc:Filter>\n"
                     "            <ogc:And>\n"
                     "              <ogc:PropertyIsGreaterThanOrEqualTo>\n"
                     "                <ogc:PropertyName>a&lt;b</ogc:PropertyName>\n"
                     "                <ogc:Literal>9.999999523162842</ogc:Literal>\n"
                     "              </ogc:PropertyIsGreaterThanOrEqualTo>\n"
                     "              <ogc:PropertyIsLessThanOrEqualTo>\n"
                     "                <ogc:PropertyName>a&lt;b</ogc:PropertyName>\n"
                     "                <ogc:Literal>20.000000953674316</ogc:Literal>\n"
                     "              </ogc:PropertyIsLessThanOrEqualTo>\n"),
            std::string::npos)
      << sld;
  // SLD has a strict comparison, so the first rule can end on the very number where the second
  // begins, with no step down to the double before it.
  EXPECT_NE(sld.find("<ogc:PropertyIsLessThan>\n                <ogc:PropertyName>a&lt;b</ogc:PropertyName>\n"
                     "                <ogc:Literal>9.999999523162842</ogc:Literal>"),
            std::string::npos)
      << sld;
  EXPECT_NE(sld.find("<CssParameter name=\"fill\">#0000ff</CssParameter>"), std::string::npos);
}

}  // namespace
}  // namespace tintora
