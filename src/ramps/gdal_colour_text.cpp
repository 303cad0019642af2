/*
 * Converts between gdaldem colour-relief text and a ramp. Reading goes over the text twice, first
 * to learn whether the positions are percentages throughout and then to turn entries into nodes,
 * which are sorted before tableFromNodes builds the table. Writing makes the table linear, moves
 * hard edges slightly apart and prints one entry per node, with the no-data colour last.
 */
#include "ramps/gdal_colour_text.h"

#include <algorithm>

#include "lut/color_eval.h"
#include "ramps/linear_ramp.h"
#include "ramps/ramp_text.h"

namespace tintora {

namespace {

// Whether every entry's position (its first field, "nv" aside) is a percentage.
bool allPercentages(std::string_view bytes) {
  // Stays false for a file with no entries or with nv alone, so such a file is not taken as
  // relative.
  bool any = false;
  for (const TextLine& line : splitLines(bytes)) {
    const std::string_view text = trimmed(line.text);
    if (text.empty() || text.front() == '#') continue;
    const std::vector<std::string_view> fields = splitFields(text, " \t,:");
    if (fields.empty() || equalsIgnoringCase(fields[0], "nv")) continue;
    // One plain value settles it, as it fixes the ramp to absolute positions.
    if (fields[0].back() != '%') return false;
    any = true;
  }
  return any;
}

}  // namespace

RampReadResult readGdalColourText(std::string_view bytes) {
  RampReadResult result;
  Ramp ramp;
  std::vector<RampNode> nodes;
  bool alpha = false;
  // Percentages are kept as fractions when every entry is one, so the ramp can land on any data; in
  // a file that also gives values they are read on 0 to 100.
  const bool relative = allPercentages(bytes);
  bool percentOnHundred = false;
  for (const TextLine& line : splitLines(bytes)) {
    const std::string_view text = trimmed(line.text);
    if (text.empty() || text.front() == '#') continue;
    auto fail = [&line](const std::string& why) -> void { throw RampReadError(lineContext(line) + ": " + why); };
    const std::vector<std::string_view> fields = splitFields(text, " \t,:");
    if (fields.size() < 2) fail("an entry is \"value R G B\"");
    int32_t color = 0;
    if (fields.size() == 2) {
      if (!gdalColourByName(fields[1], color)) fail("\"" + std::string(fields[1].substr(0, 30)) + "\" is not a colour");
    } else if (fields.size() == 4 || fields.size() == 5) {
      // Alpha starts at 255, so an entry without a fifth field counts as opaque and brings no note
      // about alpha.
      int channels[4] = {0, 0, 0, 255};
      for (std::size_t k = 1; k < fields.size(); ++k) {
        double number = 0;
        if (!readNumber(fields[k], number) || !channelOf(number, channels[k - 1]))
          fail("\"" + std::string(fields[k].substr(0, 30)) + "\" is not a channel from 0 to 255");
      }
      alpha = alpha || channels[3] != 255;
      color = composeColor(channels[0], channels[1], channels[2]);
    } else {
      fail("an entry is \"value R G B [A]\"");
    }
    std::string_view position = fields[0];
    // Tested after the colour is read, so nv takes a name or channels like other entries. It adds
    // no node.
    if (equalsIgnoringCase(position, "nv")) {
      ramp.noDataColor = color;
      ramp.hasNoDataColor = true;
      continue;
    }
    const bool percent = position.back() == '%';
    if (percent) position.remove_suffix(1);
    double value = 0;
    if (!readNumber(position, value)) fail("\"" + std::string(fields[0].substr(0, 30)) + "\" is not a value");
    if (percent) {
      // "50%" becomes 0.5 in a file of percentages, and 50 in one that also gives values.
      const RampRange on = relative ? RampRange{0, 1} : RampRange{};
      percentOnHundred = !relative;
      value = on.min + value / 100.0 * (on.max - on.min);
    }
    nodes.push_back({value, color});
  }
  if (nodes.empty()) throw RampReadError("no colour entries in the file");
  // Nodes must ascend for the table. The sort has to be stable because two entries at one value
  // are a hard edge, and their order says which colour lies below it.
  std::stable_sort(nodes.begin(), nodes.end(), [](const RampNode& a, const RampNode& b) { return a.value < b.value; });
  // Set before the table is built, because tableFromNodes rounds absolute positions to 32-bit
  // floats and leaves relative ones as they are.
  if (relative) ramp.positions = RampPositions::Relative;
  ramp.table = tableFromNodes(nodes, result.notes, ramp.positions);
  if (percentOnHundred) result.notes.push_back("percentages read as values from 0 to 100: the file also gives values");
  if (alpha) result.notes.push_back("alpha is not kept");
  result.ramps.push_back(std::move(ramp));
  return result;
}

std::string gdalColourText(const Ramp& ramp, const RampWriteOptions& options) {
  const std::vector<RampNode> linear = linearNodes(ramp.table, options.notes);
  auto channels = [](int32_t color) {
    return std::to_string(ColorRed(color)) + " " + std::to_string(ColorGreen(color)) + " " +
           std::to_string(ColorBlue(color));
  };
  std::string text;
  if (options.percent) {
    // gdaldem places percentages on the raster's own range: no datum can be aimed at exactly.
    const std::vector<RampNode> nodes = withSeparatedEdges(linear);
    RampRange on{nodes.front().value, nodes.back().value};
    // A given range need not match the ramp: on 0 to 200 a stop at 50 is written as 25%, and one
    // at 250 as 125%.
    if (options.range) on = *options.range;
    // Refuses a one-stop ramp without a given range, whose equal ends would make the division
    // below one by zero.
    if (!(on.max > on.min)) throw RampWriteError("percentages need a range wider than one value");
    for (const RampNode& node : nodes)
      text += rampNumber((node.value - on.min) / (on.max - on.min) * 100.0) + "% " + channels(node.color) + "\n";
  } else {
    // gdaldem blends two entries at one value: a hard edge needs a hair between them.
    for (const WrittenNode& node : writtenNodes(linear, true))
      text += node.position + " " + channels(node.color) + "\n";
  }
  text += "nv " + channels(ramp.noDataColor) + "\n";
  return text;
}

}  // namespace tintora
