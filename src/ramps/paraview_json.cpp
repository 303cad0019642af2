/*
 * Converts between ParaView's JSON colour presets and ramps. Reading parses the whole text first,
 * then turns the presets one by one into sorted points with unrounded channels. The colour space
 * picks the way to a table: steps, linear nodes taken as they are, or nodes sampled along a curved
 * blend. Malformed values throw RampReadError with their line, while departures that can be lived
 * with go into the notes. Writing goes through linearNodes and writtenNodes, so its output is one
 * preset of plain RGB blends.
 */
#include "ramps/paraview_json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "lut/color_eval.h"
#include "lut/colour_spaces.h"
#include "ramps/json_reader.h"
#include "ramps/linear_ramp.h"
#include "ramps/ramp_text.h"
#include "ramps/ramp_transforms.h"
#include "util/numbers.h"

namespace tintora {

namespace {

[[noreturn]] void fail(const JsonValue& value, const std::string& why) {
  throw RampReadError("line " + std::to_string(value.line) + ": " + why);
}

// The condition is negated as a whole so that a NaN fails it too. Clamping comes before scaling,
// which keeps the result in 0..255: 0.5 gives 127.5 and so 128, and -0.0000005 gives 0.
int channelOfFraction(const JsonValue& value) {
  // A hair outside 0..1 is a rounding of the writer's, not a colour of its own.
  if (value.kind != JsonValue::Kind::Number || !(value.number >= -1e-6 && value.number <= 1 + 1e-6))
    fail(value, "a colour channel is not a number from 0 to 1");
  return static_cast<int>(roundHalfEven(std::clamp(value.number, 0.0, 1.0) * 255.0));
}

int32_t colourOf(const JsonValue& r, const JsonValue& g, const JsonValue& b) {
  return composeColor(channelOfFraction(r), channelOfFraction(g), channelOfFraction(b));
}

double fractionOf(const JsonValue& value) {
  // A hair outside 0..1 is a rounding of the writer's, not a colour of its own.
  if (value.kind != JsonValue::Kind::Number || !(value.number >= -1e-6 && value.number <= 1 + 1e-6))
    fail(value, "a colour channel is not a number from 0 to 1");
  return std::clamp(value.number, 0.0, 1.0);
}

// Channels stay as fractions of 0..1 here, because a blend in another space has to start from the
// exact colours; rounding to 8 bits waits until a node or table entry is made.
struct Point {
  double x;
  UnitRgb rgb;
};

int32_t rounded(const UnitRgb& rgb) {
  return roundedColour({rgb.red * 255.0, rgb.green * 255.0, rgb.blue * 255.0});
}

// ParaView's "Step": from just above a point up to the next one the next point's colour, so each
// colour starts a hair above its point (the next 32-bit float, as evaluation reads values).
LutTable stepTable(const std::vector<Point>& points) {
  // Points at 0, 1 and 2 give stops at 0, just above 0, just above 1, and 2, the last two both in
  // the third colour. `points` must not be empty.
  LutTable table;
  table.push_back(LutEntry{points.front().x, double(kNone), double(rounded(points.front().rgb)), 0, true});
  for (std::size_t k = 1; k < points.size(); ++k) {
    const bool last = k + 1 == points.size();
    // The step is taken in float, since the next double would round back to the same float and the
    // edge would vanish.
    const double above = std::nextafter(static_cast<float>(points[k - 1].x), std::numeric_limits<float>::infinity());
    // The minimum keeps the stops ascending when two points share a position or lie less than a
    // float step apart: for 1 and 1 it gives 1, not 1.0000001.
    table.push_back(LutEntry{std::min(above, points[k].x), double(kNone), double(rounded(points[k].rgb)), 0, true});
    // Without this closing stop the table would end just above the last point but one.
    if (last) table.push_back(LutEntry{points[k].x, double(kLin), double(rounded(points[k].rgb)), 0, true});
  }
  fillUpperValues(table);
  return table;
}

// The blend between neighbouring points in a space of VTK's, sampled into linear nodes.
std::vector<RampNode> sampledNodes(const std::vector<Point>& points, ColourSpace space, const std::string& name) {
  std::vector<RampNode> nodes;
  for (std::size_t k = 0; k < points.size(); ++k) {
    // Given up as soon as it cannot fit, rather than after sampling every interval of a huge list.
    if (nodes.size() > kMaxTransformStops)
      throw RampReadError("ramp \"" + name + "\" needs more than " + std::to_string(kMaxTransformStops) +
                          " stops to follow its colour space, more than a LUT holds");
    nodes.push_back({points[k].x, rounded(points[k].rgb)});
    // Points at one position have no interval to divide; their two nodes stay next to each other
    // as a hard edge.
    if (k + 1 == points.size() || !(points[k + 1].x > points[k].x)) continue;
    for (const SubStop& sub : blendSubStops(space, points[k].rgb, points[k + 1].rgb))
      nodes.push_back({points[k].x + sub.fraction * (points[k + 1].x - points[k].x), roundedColour(sub.colour)});
  }
  return nodes;
}

// The caller must have checked that `preset` is an object with RGBPoints, as the member is
// dereferenced untested. Name and ColorSpace are optional, and one that is not a string counts as
// absent.
Ramp readPreset(const JsonValue& preset, std::vector<std::string>& notes) {
  Ramp ramp;
  if (const JsonValue* name = preset.member("Name"); name && name->kind == JsonValue::Kind::String)
    ramp.name = name->string;
  const JsonValue& points = *preset.member("RGBPoints");
  // Zero is a multiple of 4, so an empty list needs its own test; stepTable relies on at least one
  // point.
  if (points.kind != JsonValue::Kind::Array || points.items.size() % 4 != 0 || points.items.empty())
    fail(points, "RGBPoints of \"" + ramp.name + "\" is not a list of x, r, g, b");
  std::vector<Point> read;
  for (std::size_t k = 0; k < points.items.size(); k += 4) {
    const JsonValue& x = points.items[k];
    if (x.kind != JsonValue::Kind::Number) fail(x, "a position in RGBPoints is not a number");
    read.push_back(
        {x.number,
         {fractionOf(points.items[k + 1]), fractionOf(points.items[k + 2]), fractionOf(points.items[k + 3])}});
  }
  // Stable, because the file's order of two points at one position says which colour lies below
  // the edge and which above.
  std::stable_sort(read.begin(), read.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
  std::string space = "RGB";
  if (const JsonValue* given = preset.member("ColorSpace"); given && given->kind == JsonValue::Kind::String)
    space = given->string;
  // Stays empty for RGB, Step and unknown names; Step is therefore tested first below, or it would
  // be read as a linear blend.
  std::optional<ColourSpace> blend;
  if (equalsIgnoringCase(space, "Lab")) {
    blend = ColourSpace::Lab;
  } else if (equalsIgnoringCase(space, "Diverging")) {
    blend = ColourSpace::Msh;
  } else if (equalsIgnoringCase(space, "HSV")) {
    blend = ColourSpace::Hsv;
  } else if (equalsIgnoringCase(space, "Lab/CIEDE2000")) {
    // VTK walks a shortest CIEDE2000 path there; Lab is its straight-line neighbour.
    blend = ColourSpace::Lab;
    notes.push_back("preset \"" + ramp.name + "\" blends along CIEDE2000 paths in ParaView: read as Lab");
  } else if (!equalsIgnoringCase(space, "RGB") && !equalsIgnoringCase(space, "Step")) {
    notes.push_back("preset \"" + ramp.name + "\" names the colour space " + space +
                    ", which ParaView does not know and blends in RGB: read as RGB");
  }
  if (equalsIgnoringCase(space, "Step")) {
    ramp.table = stepTable(read);
  } else if (blend) {
    ramp.table = tableFromNodes(sampledNodes(read, *blend, ramp.name), notes);
  } else {
    std::vector<RampNode> nodes;
    for (const Point& p : read) nodes.push_back({p.x, rounded(p.rgb)});
    ramp.table = tableFromNodes(nodes, notes);
  }
  // Entries after the third are ignored.
  if (const JsonValue* nan = preset.member("NanColor")) {
    if (nan->kind != JsonValue::Kind::Array || nan->items.size() < 3) fail(*nan, "NanColor is not r, g, b");
    ramp.noDataColor = colourOf(nan->items[0], nan->items[1], nan->items[2]);
    ramp.hasNoDataColor = true;
  }
  return ramp;
}

// Control characters may not stand raw in a JSON string, so a tab or line break becomes a space.
// The cast to unsigned char keeps UTF-8 bytes from 128 up, negative where char is signed, from
// being blanked as well.
std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 32) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Dividing by 255 mirrors channelOfFraction: 51 is written as 0.2, which reads back as 51.
std::string fractions(int32_t color) {
  return rampNumber(ColorRed(color) / 255.0) + ", " + rampNumber(ColorGreen(color) / 255.0) + ", " +
         rampNumber(ColorBlue(color) / 255.0);
}

}  // namespace

RampReadResult readParaviewJson(std::string_view bytes) {
  const JsonValue document = parseJson(bytes);
  // These point into `document`, which must stay alive and unchanged until the loop is done.
  std::vector<const JsonValue*> presets;
  if (document.kind == JsonValue::Kind::Array) {
    for (const JsonValue& item : document.items) presets.push_back(&item);
  } else if (document.kind == JsonValue::Kind::Object) {
    presets.push_back(&document);
  } else {
    fail(document, "the file is not a list of presets");
  }
  RampReadResult result;
  for (const JsonValue* preset : presets) {
    if (preset->kind != JsonValue::Kind::Object) fail(*preset, "a preset is not an object");
    // A preset without points is only skipped, whereas one with malformed points throws and ends
    // the reading of the whole file.
    if (!preset->member("RGBPoints")) {
      const JsonValue* name = preset->member("Name");
      result.notes.push_back("preset \"" +
                             (name && name->kind == JsonValue::Kind::String ? name->string : std::string()) +
                             "\" has no RGBPoints: skipped");
      continue;
    }
    result.ramps.push_back(readPreset(*preset, result.notes));
  }
  // Reached by an empty list as well as by one whose presets were all skipped.
  if (result.ramps.empty()) throw RampReadError("no preset with RGBPoints in the file");
  return result;
}

std::string paraviewJsonText(const Ramp& ramp, const RampWriteOptions& options) {
  // ParaView keeps one point per position: a hard edge needs its two a hair apart.
  const std::vector<WrittenNode> nodes = writtenNodes(linearNodes(ramp.table, options.notes), true);
  // RGB is right for every ramp here, since linearNodes has already split shaped intervals into
  // linear ones.
  std::string text =
      "[\n  {\n    \"ColorSpace\": \"RGB\",\n    \"Name\": " + jsonString(ramp.name.empty() ? "Tintora" : ramp.name) +
      ",\n    \"NanColor\": [" + fractions(ramp.noDataColor) + "],\n    \"RGBPoints\": [\n";
  // Each row adds four numbers to one flat array; the last goes without a comma, as JSON allows no
  // trailing one.
  for (std::size_t k = 0; k < nodes.size(); ++k)
    text += "      " + nodes[k].position + ", " + fractions(nodes[k].color) + (k + 1 < nodes.size() ? ",\n" : "\n");
  text += "    ]\n  }\n]\n";
  return text;
}

}  // namespace tintora
