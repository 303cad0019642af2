#include "ramps/paraview_json.h"

#include <algorithm>

#include "lut/color_eval.h"
#include "ramps/json_reader.h"
#include "ramps/linear_ramp.h"
#include "ramps/ramp_text.h"
#include "util/numbers.h"

namespace tintora {

namespace {

[[noreturn]] void fail(const JsonValue& value, const std::string& why) {
  throw RampReadError("line " + std::to_string(value.line) + ": " + why);
}

int channelOfFraction(const JsonValue& value) {
  // A hair outside 0..1 is a rounding of the writer's, not a colour of its own.
  if (value.kind != JsonValue::Kind::Number || !(value.number >= -1e-6 && value.number <= 1 + 1e-6))
    fail(value, "a colour channel is not a number from 0 to 1");
  return static_cast<int>(roundHalfEven(std::clamp(value.number, 0.0, 1.0) * 255.0));
}

int32_t colourOf(const JsonValue& r, const JsonValue& g, const JsonValue& b) {
  return composeColor(channelOfFraction(r), channelOfFraction(g), channelOfFraction(b));
}

Ramp readPreset(const JsonValue& preset, std::vector<std::string>& notes) {
  Ramp ramp;
  if (const JsonValue* name = preset.member("Name"); name && name->kind == JsonValue::Kind::String)
    ramp.name = name->string;
  const JsonValue& points = *preset.member("RGBPoints");
  if (points.kind != JsonValue::Kind::Array || points.items.size() % 4 != 0 || points.items.empty())
    fail(points, "RGBPoints of \"" + ramp.name + "\" is not a list of x, r, g, b");
  std::vector<RampNode> nodes;
  for (std::size_t k = 0; k < points.items.size(); k += 4) {
    const JsonValue& x = points.items[k];
    if (x.kind != JsonValue::Kind::Number) fail(x, "a position in RGBPoints is not a number");
    nodes.push_back({x.number, colourOf(points.items[k + 1], points.items[k + 2], points.items[k + 3])});
  }
  std::stable_sort(nodes.begin(), nodes.end(), [](const RampNode& a, const RampNode& b) { return a.value < b.value; });
  ramp.table = tableFromNodes(nodes, notes);
  if (const JsonValue* nan = preset.member("NanColor")) {
    if (nan->kind != JsonValue::Kind::Array || nan->items.size() < 3) fail(*nan, "NanColor is not r, g, b");
    ramp.noDataColor = colourOf(nan->items[0], nan->items[1], nan->items[2]);
    ramp.hasNoDataColor = true;
  }
  if (const JsonValue* space = preset.member("ColorSpace");
      space && space->kind == JsonValue::Kind::String && !equalsIgnoringCase(space->string, "RGB"))
    notes.push_back("preset \"" + ramp.name + "\" blends in " + space->string + " in ParaView: read as RGB");
  return ramp;
}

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

std::string fractions(int32_t color) {
  return rampNumber(ColorRed(color) / 255.0) + ", " + rampNumber(ColorGreen(color) / 255.0) + ", " +
         rampNumber(ColorBlue(color) / 255.0);
}

}  // namespace

RampReadResult readParaviewJson(std::string_view bytes) {
  const JsonValue document = parseJson(bytes);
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
    if (!preset->member("RGBPoints")) {
      const JsonValue* name = preset->member("Name");
      result.notes.push_back("preset \"" +
                             (name && name->kind == JsonValue::Kind::String ? name->string : std::string()) +
                             "\" has no RGBPoints: skipped");
      continue;
    }
    result.ramps.push_back(readPreset(*preset, result.notes));
  }
  if (result.ramps.empty()) throw RampReadError("no preset with RGBPoints in the file");
  return result;
}

std::string paraviewJsonText(const Ramp& ramp, const RampWriteOptions& options) {
  // ParaView keeps one point per position: a hard edge needs its two a hair apart.
  const std::vector<WrittenNode> nodes = writtenNodes(linearNodes(ramp.table, options.notes), true);
  std::string text =
      "[\n  {\n    \"ColorSpace\": \"RGB\",\n    \"Name\": " + jsonString(ramp.name.empty() ? "Tintora" : ramp.name) +
      ",\n    \"NanColor\": [" + fractions(ramp.noDataColor) + "],\n    \"RGBPoints\": [\n";
  for (std::size_t k = 0; k < nodes.size(); ++k)
    text += "      " + nodes[k].position + ", " + fractions(nodes[k].color) + (k + 1 < nodes.size() ? ",\n" : "\n");
  text += "    ]\n  }\n]\n";
  return text;
}

}  // namespace tintora
