// Layer styles of two variables: the rules as written, and loaded by Debian's QGIS 3.22
// (python3-qgis), which must colour every feature as the cells do (skipped without it, unless
// TINTORA_REQUIRE_PEERS is set).
#include "styles/bivariate_style.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "classes/bivariate_palettes.h"
#include "classify/bivariate_run.h"
#include "lut/channels.h"
#include "styles/style_classes.h"
#include "support/build_paths.h"
#include "support/peer_programs.h"
#include "support/workspace.h"
#include "util/legend_numbers.h"

namespace tintora {
namespace {

// Each cell gives its x pair, then its y pair, as a lower bound left out and an upper bound taken
// in; nullopt leaves that side open. The four cells cover the plane without overlap: x = 1.5 with
// y = 10 falls in the first alone.
const std::vector<BivariateStyleCell> kTwoByTwo = {
    {{std::nullopt, 1.5}, {std::nullopt, 10}, 0xE8E8E8, "low & low"},
    {{1.5, std::nullopt}, {std::nullopt, 10}, 0x5AC8C8, "high & low"},
    {{std::nullopt, 1.5}, {10, std::nullopt}, 0xBE64AC, "low & high"},
    {{1.5, std::nullopt}, {10, std::nullopt}, 0x3B4994, "high & high"},
};

TEST(BivariateStyle, RulesTakeBothRangesOpenAtTheGridsEdges) {
  const std::string qml = bivariateStyleText(StyleFormat::Qml, kTwoByTwo, "rate", "say \"n\"", "l");
  EXPECT_NE(qml.find("<renderer-v2 type=\"RuleRenderer\""), std::string::npos);
  // The second cell has one bound per variable, so its filter makes one comparison for each. The
  // field name is escaped twice: its inner quotes are doubled for the quoted identifier, then
  // every quote becomes an XML entity.
  EXPECT_NE(qml.find("label=\"high &amp; low\" filter=\"&quot;rate&quot; &gt; 1.5 AND &quot;say &quot;&quot;n&quot;&quot;&quot; &lt;= 10\""),
            std::string::npos)
      << qml;
  EXPECT_NE(qml.find("<prop k=\"color\" v=\"59,73,148,255\"/>"), std::string::npos);
  const std::string sld = bivariateStyleText(StyleFormat::Sld, kTwoByTwo, "rate", "n", "l");
  // Cells are numbered from 1, so cell 4 is high & high. Its rule is cut out alone because the
  // other rules do have upper bounds, which would upset the LessThan check below. The assertion
  // comes first, as substr throws on npos.
  const std::size_t last = sld.find("<Name>cell 4</Name>");
  ASSERT_NE(last, std::string::npos);
  const std::string rule = sld.substr(last, sld.find("</Rule>", last) - last);
  EXPECT_NE(rule.find("<ogc:And>\n              <ogc:PropertyIsGreaterThan>\n                <ogc:PropertyName>rate</ogc:PropertyName>\n"
                      "                <ogc:Literal>1.5</ogc:Literal>"),
            std::string::npos)
      << rule;
  EXPECT_EQ(rule.find("LessThan"), std::string::npos) << rule;
  EXPECT_NE(rule.find("#3b4994"), std::string::npos);
}

// Features on every bound and the floats either side (the classes take the values as 32-bit floats,
// and QGIS reads an SLD's numbers to six digits), and some without their second value, coloured by
// QGIS from both styles as the cells colour them.
TEST(StylePeers, QgisColoursEveryCellAsTintoraDoes) {
  const std::string python = "/usr/bin/python3";
  if (std::system((python + " -c 'import qgis.core' >/dev/null 2>&1").c_str()) != 0)
    SKIP_OR_FAIL("python3-qgis is not installed");
  std::vector<BivariateObject> objects;
  for (double x : {0.0, 1.0, 3.0, 4.5, 6.0, 9.0})
    for (double y : {0.0, 30.0, 45.0, 60.0, 90.0}) objects.push_back({x, y});
  // A break belongs to the class below it, so the next float up, about 3.0000002 for 3, must
  // already take the colour of the class above.
  for (float x : {3.0f, 6.0f}) objects.push_back({std::nextafter(x, INFINITY), std::nextafter(45.0f, -INFINITY)});
  for (float y : {30.0f, 60.0f}) objects.push_back({std::nextafter(4.5f, INFINITY), std::nextafter(y, INFINITY)});
  objects.push_back({4.5, NAN});
  ClassParameters x;
  x.method = ClassMethod::Manual;
  x.breaks = {3, 6};
  ClassParameters y;
  y.method = ClassMethod::Equal;
  // The y values run from 0 to 90, so three equal classes break at 30 and 60. With the two manual
  // breaks on x that makes the 3 by 3 grid of colours.
  y.classes = 3;
  BivariateClasses classes = classifyBivariate(objects, x, y);
  ASSERT_TRUE(classes.ok()) << classes.error;
  colourCells(classes, blendedGrid(*bivariateCornersByName("blue-pink"), 3, 3));

  std::string layer = "{\"type\":\"FeatureCollection\",\"features\":[\n";
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const std::string x0 = std::to_string(i), x1 = std::to_string(i + 1);
    // The fid is the index in objects, by which the colours read back are matched. JSON has no
    // NaN, so a missing value is written as null.
    layer += std::string(i ? ",\n" : "") + "{\"type\":\"Feature\",\"properties\":{\"fid\":" + std::to_string(i) +
             ",\"a\":" + exactBoundText(objects[i].x) +
             ",\"b\":" + (std::isnan(objects[i].y) ? std::string("null") : exactBoundText(objects[i].y)) +
             "},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[[" + x0 + ",0],[" + x1 + ",0],[" + x1 + ",1],[" + x0 +
             ",1],[" + x0 + ",0]]]}}";
  }
  layer += "\n]}\n";
  testing::Workspace work("tintora-bivariate-qgis-");
  // The temporary stream closes at the end of the statement, so the layer is complete on disk
  // before Python opens it.
  std::ofstream(work.file("layer.geojson"), std::ios::binary) << layer;
  for (const char* name : {"style.qml", "style.sld"}) {
    SCOPED_TRACE(name);
    std::ofstream(work.file(name), std::ios::binary)
        << bivariateStyleText(*styleFormatFromPath(name), bivariateStyleCells(classes, "a", "b"), "a", "b", "cells");
    int status = 0;
    const std::string said = testing::commandOutput(python + " '" + std::string(TINTORA_TEST_DATA) +
                                                        "/../styles/qgis_style_colours.py' '" + work.file("layer.geojson") +
                                                        "' '" + work.file(name) + "' 2>/dev/null",
                                                    status);
    ASSERT_EQ(status, 0) << said;
    std::istringstream lines(said);
    std::string renderer, colour;
    std::getline(lines, renderer);
    EXPECT_EQ(renderer, "renderer RuleRenderer");
    std::map<std::size_t, std::string> seen;
    std::size_t fid = 0;
    while (lines >> fid >> colour) seen[fid] = colour;
    // This has to hold before the lookups, since seen[i] would insert an empty colour for a
    // feature that was not reported.
    ASSERT_EQ(seen.size(), objects.size()) << said;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      // A negative index means the feature has no cell, and QGIS must then leave it without a
      // colour.
      const int cell = classes.objectCell[i];
      EXPECT_EQ(seen[i], cell < 0 ? "none" : hexColour(toHostColor(classes.cells[cell].colour)))
          << "feature " << i << ": " << exactBoundText(objects[i].x) << ", " << exactBoundText(objects[i].y);
    }
  }
}

}  // namespace
}  // namespace tintora
