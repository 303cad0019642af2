/*
 * Turns QGIS style XML into ramps and a ramp back into such XML. Reading parses the document,
 * gathers its colour-ramp elements at any depth, and takes each gradient through a property map
 * and sorted stops to nodes, from which tableFromNodes builds the table. Writing goes the other
 * way: the table becomes linear nodes, these become offsets within a range, and the offsets become
 * property values. A ramp that was read keeps its offsets from 0 to 1 until someone places it on
 * data.
 */
#include "ramps/qgis_style.h"

#include <algorithm>
#include <map>

#include "lut/color_eval.h"
#include "ramps/linear_ramp.h"
#include "ramps/ramp_text.h"
#include "ramps/xml_reader.h"
#include "util/xml_text.h"

namespace tintora {

namespace {

[[noreturn]] void fail(const XmlElement& element, const std::string& why) {
  const std::string* name = element.attribute("name");
  throw RampReadError("line " + std::to_string(element.line) + ": <" + element.name +
                      (name ? " name=\"" + name->substr(0, 40) + "\"" : std::string()) + ">: " + why);
}

// Walks the tree in document order and does not look inside a colorramp once found. The pointers
// lead into the tree of `element`, which must outlive `out`.
void collectRamps(const XmlElement& element, std::vector<const XmlElement*>& out) {
  for (const XmlElement& child : element.children) {
    if (child.name == "colorramp")
      out.push_back(&child);
    else
      collectRamps(child, out);
  }
}

std::map<std::string, std::string> propertiesOf(const XmlElement& ramp) {
  std::map<std::string, std::string> properties;
  for (const XmlElement& child : ramp.children) {
    if (child.name == "prop") {
      const std::string *key = child.attribute("k"), *value = child.attribute("v");
      // emplace keeps the first of two props with one key; the Option pass below overwrites
      // instead, so there the last one wins.
      if (key && value) properties.emplace(*key, *value);
    }
  }
  // The Option map is the newer form and wins where both are present.
  for (const XmlElement& child : ramp.children) {
    if (child.name != "Option") continue;
    for (const XmlElement& option : child.children) {
      const std::string *key = option.attribute("name"), *value = option.attribute("value");
      if (option.name == "Option" && key && value) properties[*key] = *value;
    }
  }
  return properties;
}

// Reads the first three comma-separated fields and ignores what follows, so alpha and an "rgb:..."
// part need no handling: "255,127.6,0,255" gives 255, 128, 0. On failure `color` keeps its old
// value.
bool colourOf(std::string_view text, int32_t& color) {
  const std::vector<std::string_view> parts = splitFields(text, ",");
  if (parts.size() < 3) return false;
  int channels[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    double number = 0;
    if (!readNumber(trimmed(parts[k]), number) || !channelOf(number, channels[k])) return false;
  }
  color = composeColor(channels[0], channels[1], channels[2]);
  return true;
}

// The stops text split at its ':' joins; a ':' inside a colour's "rgb:..." part joins nothing: a stop
// begins only where the text up to its first ';' is a plain number.
std::vector<std::string> stopTexts(std::string_view stops) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos <= stops.size()) {
    std::size_t end = stops.find(':', pos);
    if (end == std::string_view::npos) end = stops.size();
    const std::string_view piece = stops.substr(pos, end - pos);
    double number = 0;
    const std::size_t semicolon = piece.find(';');
    // For "0.25;255,0,0,255,rgb:1,0,0,1;rgb;ccw:0.5;0,0,255,255" the pieces start with "0.25;",
    // "1,0,0,1;" and "0.5;". The middle one has no plain number before its ';' and goes back onto
    // the first with its ':', leaving two stops. The first piece starts a stop whatever it holds,
    // so back() has something to join to and bad text reaches the check in readGradient.
    if (out.empty() || (semicolon != std::string_view::npos && readNumber(trimmed(piece.substr(0, semicolon)), number)))
      out.emplace_back(piece);
    else
      out.back() += ":" + std::string(piece);
    pos = end + 1;
  }
  return out;
}

Ramp readGradient(const XmlElement& element, std::vector<std::string>& notes) {
  const auto properties = propertiesOf(element);
  auto property = [&](const char* key) -> const std::string* {
    const auto found = properties.find(key);
    return found == properties.end() ? nullptr : &found->second;
  };
  int32_t first = 0, last = 0;
  if (!property("color1") || !colourOf(*property("color1"), first)) fail(element, "color1 is missing or not r,g,b,a");
  if (!property("color2") || !colourOf(*property("color2"), last)) fail(element, "color2 is missing or not r,g,b,a");
  const bool discrete = property("discrete") && *property("discrete") == "1";

  struct Stop {
    double offset;
    int32_t color;
  };
  std::vector<Stop> stops;
  if (const std::string* text = property("stops"); text && !trimmed(*text).empty()) {
    for (const std::string& stop : stopTexts(*text)) {
      const std::size_t semicolon = stop.find(';');
      Stop s{0, 0};
      if (semicolon == std::string::npos ||
          !readNumber(trimmed(std::string_view(stop).substr(0, semicolon)), s.offset) ||
          !(s.offset >= 0 && s.offset <= 1))
        fail(element, "stop \"" + stop.substr(0, 40) + "\" has no offset from 0 to 1");
      const std::string_view rest = std::string_view(stop).substr(semicolon + 1);
      if (!colourOf(rest.substr(0, rest.find(';')), s.color))
        fail(element, "stop \"" + stop.substr(0, 40) + "\" has no r,g,b,a colour");
      stops.push_back(s);
    }
  }
  // Stable, so two stops at one offset keep their file order: the first is the colour below the
  // edge, the second the one above it.
  std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.offset < b.offset; });

  // Offsets stay fractions of the range: where the ramp lands is its user's choice (placedOn).
  std::vector<RampNode> nodes{{0.0, first}};
  int32_t held = first;
  for (const Stop& s : stops) {
    // A step is two nodes at one offset, the held colour and then the new one. With red as color1,
    // blue at 0.5 and green as color2 the nodes are 0 red, 0.5 red, 0.5 blue, 1 blue, 1 green:
    // color2 shows only at the very end.
    if (discrete) nodes.push_back({s.offset, held});
    nodes.push_back({s.offset, s.color});
    held = s.color;
  }
  if (discrete) nodes.push_back({1.0, held});
  nodes.push_back({1.0, last});
  // A stop at 0 with color1's colour, or at 1 with color2's, would repeat an end node. unique
  // drops only equal neighbours, which is enough because the nodes are in order of offset.
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());

  Ramp ramp;
  if (const std::string* name = element.attribute("name")) ramp.name = *name;
  ramp.positions = RampPositions::Relative;
  ramp.table = tableFromNodes(nodes, notes, ramp.positions);
  const std::string* spec = property("spec");
  if (spec && *spec != "rgb")
    notes.push_back("ramp \"" + ramp.name + "\" blends in " + *spec + " in QGIS: read as RGB");
  return ramp;
}

std::string qgisColour(int32_t color) {
  return std::to_string(ColorRed(color)) + "," + std::to_string(ColorGreen(color)) + "," +
         std::to_string(ColorBlue(color)) + ",255";
}

}  // namespace

RampReadResult readQgisStyle(std::string_view bytes) {
  const XmlElement root = parseXml(bytes);
  if (root.name != "qgis_style" && root.name != "qgis")
    throw RampReadError("line " + std::to_string(root.line) + ": <" + root.name.substr(0, 40) +
                        "> is not a QGIS style");
  std::vector<const XmlElement*> elements;
  collectRamps(root, elements);
  RampReadResult result;
  for (const XmlElement* element : elements) {
    const std::string* type = element->attribute("type");
    if (!type || *type != "gradient") {
      const std::string* name = element->attribute("name");
      result.notes.push_back("ramp \"" + (name ? *name : std::string()) + "\" of type \"" +
                             (type ? *type : std::string()) + "\" skipped: only gradients are read");
      continue;
    }
    result.ramps.push_back(readGradient(*element, result.notes));
  }
  if (result.ramps.empty()) throw RampReadError("no gradient colour ramp in the file");
  return result;
}

namespace {

// A LUT of classes only: every interval "None".
bool onlyClasses(const LutTable& table) {
  if (table.size() < 2) return false;
  // The last stop has no interval after it, so its method is not asked.
  for (std::size_t k = 0; k + 1 < table.size(); ++k)
    if (table[k].method != static_cast<double>(kNone)) return false;
  return true;
}

}  // namespace

std::string qgisStyleText(const Ramp& ramp, const RampWriteOptions& options) {
  const std::vector<RampNode> linear = linearNodes(ramp.table, options.notes);
  // Classes go as QGIS's own discrete ramp, which it reads as classes: each stop's colour holds from
  // its offset to the next, color2 only at the end. Anything else is a gradient, edges a hair apart.
  const bool discrete = onlyClasses(ramp.table);
  std::vector<RampNode> nodes;
  if (discrete) {
    // Keeps the last node at each value, the colour that starts there: 0 red, 10 red, 10 blue
    // becomes 0 red, 10 blue, since a discrete ramp holds red up to 10 by itself.
    for (std::size_t k = 0; k < linear.size(); ++k)
      if (k + 1 == linear.size() || linear[k + 1].value != linear[k].value) nodes.push_back(linear[k]);
  } else {
    nodes = withSeparatedEdges(linear);
  }
  RampRange on{nodes.front().value, nodes.back().value};
  if (options.range) on = *options.range;
  // Tested before the division below, and written with ! so that a NaN bound is refused as well.
  if (!(on.max > on.min)) throw RampWriteError("a gradient needs stops at two different values");
  std::vector<std::pair<double, int32_t>> offsets;
  for (const RampNode& node : nodes) {
    const double offset = (node.value - on.min) / (on.max - on.min);
    // The small allowance takes up rounding in the division, and clamping brings an overshoot back
    // to exactly 0 or 1, which the end tests below compare with ==. On a range of 0 to 200 a node
    // at 50 gets 0.25.
    if (offset < -1e-12 || offset > 1 + 1e-12) throw RampWriteError("the ramp reaches outside the range");
    offsets.push_back({std::clamp(offset, 0.0, 1.0), node.color});
  }
  // The ends are color1 and color2 at 0 and 1; a ramp that starts inside the range holds its colour.
  std::string stops;
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    // A ramp from 50 to 150 on a range of 0 to 200 has end offsets 0.25 and 0.75, so both ends are
    // also written as stops; with color1 and color2 repeating them, the colour is flat outside.
    if ((k == 0 && offsets[k].first == 0) || (k + 1 == offsets.size() && offsets[k].first == 1)) continue;
    // A discrete ramp's class below the next stop is the colour of the stop before: the held one.
    if (discrete && k > 0 && k + 1 < offsets.size() && offsets[k].second == offsets[k - 1].second) continue;
    if (!stops.empty()) stops += ":";
    stops += rampNumber(offsets[k].first) + ";" + qgisColour(offsets[k].second);
  }
  const std::string name = xmlEscaped(ramp.name.empty() ? "Tintora" : ramp.name);
  const std::pair<const char*, std::string> properties[] = {
      {"color1", qgisColour(offsets.front().second)},
      {"color2", qgisColour(offsets.back().second)},
      {"discrete", discrete ? "1" : "0"},
      {"rampType", "gradient"},
      {"stops", stops},
  };
  std::string text = "<!DOCTYPE qgis_style>\n<qgis_style version=\"2\">\n  <symbols/>\n  <colorramps>\n";
  text += "    <colorramp type=\"gradient\" name=\"" + name + "\" favorite=\"0\">\n      <Option type=\"Map\">\n";
  for (const auto& [key, value] : properties)
    text += "        <Option type=\"QString\" name=\"" + std::string(key) + "\" value=\"" + xmlEscaped(value) + "\"/>\n";
  text += "      </Option>\n";
  // The same properties again in the older form, for readers that know only prop; propertiesOf
  // takes either and prefers Option.
  for (const auto& [key, value] : properties)
    text += "      <prop k=\"" + std::string(key) + "\" v=\"" + xmlEscaped(value) + "\"/>\n";
  text += "    </colorramp>\n  </colorramps>\n</qgis_style>\n";
  return text;
}

}  // namespace tintora
