// Layer styles in their readers: the SLD validated by xmllint against the SLD 1.0 schema subset in
// tests/data/styles, and both styles loaded by Debian's QGIS 3.22 (python3-qgis), which must colour
// every feature as the evaluator does. Skipped when the peers are missing, unless TINTORA_REQUIRE_PEERS
// is set (scripts/test.d/66-style-peers.sh installs them and sets it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "classes/class_colours.h"
#include "classes/class_stops.h"
#include "classes/classification.h"
#include "classes/data_reader.h"
#include "lut/channels.h"
#include "lut/color_eval.h"
#include "styles/layer_style.h"
#include "styles/sld_style.h"
#include "support/build_paths.h"
#include "support/peer_programs.h"
#include "support/workspace.h"
#include "util/legend_numbers.h"

namespace tintora {
namespace {

using testing::commandOutput;
using testing::hasProgram;

const std::string kData = TINTORA_TEST_DATA;
const std::string kQgis = "/usr/bin/python3";
const std::string kColours = kData + "/../styles/qgis_style_colours.py";

bool hasQgis() { return std::system((kQgis + " -c 'import qgis.core' >/dev/null 2>&1").c_str()) == 0; }

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The classes tintora-classify makes of calemp: five quantiles in YlOrRd.
LutTable calempClasses(std::vector<double>& values) {
  const ClassData data = readClassDataFile(kData + "/classes/calemp.csv", {}).data;
  for (std::size_t k = 0; k < data.size(); ++k) values.push_back(data.value(k));
  const Classification result = classify(data, ClassParameters{});
  const ClassColours painted = classColours(result, ColourSource{}, false);
  return classStopTable(classStopValues(result, data, static_cast<float>(data.min()), static_cast<float>(data.max())),
                        painted.colours);
}

// Round stops of a saved LUT over whole numbers: values on every bound.
LutTable roundStops(std::vector<double>& values) {
  for (int v = -2; v <= 32; ++v) values.push_back(v);
  return {LutEntry::stop(0, kNone, 0xFF0000, 10), LutEntry::stop(10, kNone, 0x00FF00, 20),
          LutEntry::stop(20, kNone, 0x0000FF, 30), LutEntry::stop(30, kNone, 0x00FFFF, 30)};
}

// Every stop's neighbourhood: the doubles either side of where the float comparison turns.
void addNeighbours(const LutTable& table, std::vector<double>& values) {
  for (const LutEntry& entry : table) {
    const float s = static_cast<float>(entry.value);
    for (double x : {lowestDoubleOf(s), highestDoubleOf(s), entry.value})
      for (double y : {std::nextafter(x, -INFINITY), x, std::nextafter(x, INFINITY)}) values.push_back(y);
  }
}

// A GeoJSON layer of unit squares in a row, feature i with field "rate" = values[i].
std::string squares(const std::vector<double>& values) {
  std::string text = "{\"type\":\"FeatureCollection\",\"features\":[\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string x = std::to_string(i % 100), y = std::to_string(i / 100);
    const std::string x1 = std::to_string(i % 100 + 1), y1 = std::to_string(i / 100 + 1);
    text += std::string(i ? ",\n" : "") + "{\"type\":\"Feature\",\"properties\":{\"fid\":" + std::to_string(i) +
            ",\"rate\":" + exactBoundText(values[i]) + "},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[[" + x +
            "," + y + "],[" + x1 + "," + y + "],[" + x1 + "," + y1 + "],[" + x + "," + y1 + "],[" + x + "," + y + "]]]}}";
  }
  return text + "\n]}\n";
}

TEST(StylePeers, TheSldValidatesAgainstTheSchema) {
  if (!hasProgram("xmllint")) SKIP_OR_FAIL("xmllint (libxml2-utils) is not installed");
  testing::Workspace work("tintora-sld-");
  std::vector<double> values;
  const StyleClasses classes = styleClassesOf(calempClasses(values));
  const std::string good = work.file("classes.sld"), bad = work.file("broken.sld");
  writeLayerStyle(good, StyleFormat::Sld, classes, "emp/sq km", "calemp");
  const std::string schema = kData + "/styles/StyledLayerDescriptor.xsd";
  int status = 0;
  const std::string said = commandOutput("xmllint --noout --schema '" + schema + "' '" + good + "' 2>&1", status);
  EXPECT_EQ(status, 0) << said;
  // The schema has teeth: a filter after its symbolizer is refused.
  std::string text = sldStyle(classes, "rate", "calemp");
  const std::size_t filter = text.find("          <ogc:Filter>"), end = text.find("</ogc:Filter>\n") + 14;
  const std::string moved = text.substr(filter, end - filter);
  text.erase(filter, end - filter);
  text.insert(text.find("        </Rule>"), moved);
  writeText(bad, text);
  commandOutput("xmllint --noout --schema '" + schema + "' '" + bad + "' 2>&1", status);
  EXPECT_NE(status, 0) << "the schema takes a rule whose filter follows its symbolizer";
}

// The layer's own values, and for the .qml the doubles either side of every bound as well. QGIS 3.22
// reads an SLD's literals through its expression text, which keeps 6 significant digits, so only the
// .qml carries the bounds whole; and it takes values a few doubles outside its end ranges into them,
// which those neighbours outside the end stops would show.
TEST(StylePeers, QgisColoursEveryFeatureAsTintoraDoes) {
  if (!hasQgis()) SKIP_OR_FAIL("python3-qgis is not installed");
  struct Case {
    const char* what;
    LutTable (*table)(std::vector<double>&);
  } cases[] = {{"calemp quantiles", calempClasses}, {"round stops", roundStops}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::Workspace work("tintora-qgis-");
    std::vector<double> values;
    const LutTable table = c.table(values);
    const LutEvaluator evaluator(table, computeStopSpans(table), -1);
    const StyleClasses classes = styleClassesOf(table);
    for (const char* name : {"style.qml", "style.sld"}) {
      SCOPED_TRACE(name);
      const StyleFormat format = *styleFormatFromPath(name);
      std::vector<double> layer = values;
      if (format == StyleFormat::Qml) {
        std::vector<double> near;
        addNeighbours(table, near);
        for (double x : near)
          if (x >= classes.classes.front().lower && x <= classes.classes.back().upper) layer.push_back(x);
      }
      writeText(work.file("layer.geojson"), squares(layer));
      writeLayerStyle(work.file(name), format, classes, "rate", c.what);
      int status = 0;
      const std::string said =
          commandOutput(kQgis + " '" + kColours + "' '" + work.file("layer.geojson") + "' '" + work.file(name) + "' 2>/dev/null", status);
      ASSERT_EQ(status, 0) << said;
      std::istringstream lines(said);
      std::string renderer;
      std::getline(lines, renderer);
      EXPECT_EQ(renderer, format == StyleFormat::Qml ? "renderer graduatedSymbol" : "renderer RuleRenderer");
      std::map<std::size_t, std::string> seen;
      std::size_t fid = 0;
      std::string colour;
      while (lines >> fid >> colour) seen[fid] = colour;
      ASSERT_EQ(seen.size(), layer.size()) << said;
      int coloured = 0;
      for (std::size_t i = 0; i < layer.size(); ++i) {
        const int32_t expected = evaluator.colorAt(static_cast<float>(layer[i]));
        const std::string tintora = expected == -1 ? "none" : hexColour(toHostColor(expected));
        EXPECT_EQ(seen[i], tintora) << "feature " << i << ", rate " << exactBoundText(layer[i]);
        coloured += expected != -1;
      }
      std::printf("%s, %s: %zu features as Tintora colours them, %d coloured and %zu outside the stops\n", c.what,
                  name, layer.size(), coloured, layer.size() - static_cast<std::size_t>(coloured));
    }
  }
}

}  // namespace
}  // namespace tintora
