/*
 * Turns a layer's values into the two comma-separated texts handed to Tintora and reads back the
 * colours it returns. The two directions are tied by the key: object i is written as i + 1, and a
 * returned key k fills colour slot k - 1, so both calls need the same layer with its objects in
 * the same order. An object without a value is not written, and a key that names one is refused.
 * Reading is all or nothing: one bad line drops the colours of all the lines before it.
 */
#include "hostapp/map_exchange.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "util/field_reader.h"
#include "util/numbers.h"

namespace tintora {

namespace {

constexpr int32_t kWhite = 0xFFFFFF;

void appendLine(std::string& out, const std::string& first, const std::string& second) {
  out += first;
  out += ',';
  out += second;
  out += "\r\n";
}

// "17.00" or, split at the comma separator, "17" and "00".
bool parseFixed(std::string_view whole, std::string_view fraction, double& out) {
  // The two pieces are joined with a point, so "17" and "00" parse as 17.00; with an empty
  // fraction the whole is parsed as it stands.
  std::string text(whole);
  if (!fraction.empty()) {
    text += '.';
    text += fraction;
  }
  // Only spaces are trimmed. Text of nothing but spaces has to fail before substr, which would
  // throw on a start of npos.
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  if (first == std::string::npos) return false;
  return parseInvariantNumber(text.substr(first, last - first + 1), out);
}

// A line with n commas gives n + 1 fields, empty ones included: "5," gives "5" and "". The views
// point into the caller's text and last only as long as it does.
std::vector<std::string_view> splitCommas(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const auto comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

std::string shown(std::string_view line) {
  constexpr std::size_t kLongest = 40;
  return "\"" + std::string(line.substr(0, kLongest)) + (line.size() > kLongest ? "..." : "") + "\"";
}

}  // namespace

std::string exchangeNumber(double value) {
  if (value == 0) value = 0;  // -0 is written as 0
  // Fixed notation has no exponent, so the length follows the magnitude: the largest double takes
  // 309 digits and the smallest ones under 330 characters, which 400 holds.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

ExchangeFiles writeExchange(const MapLayer& layer) {
  // The ordered map merges equal values and sorts them. Values 5, 2, 5 give the object lines
  // "5,1", "2,2", "5,3" and the value lines "2,1", "5,2".
  std::map<double, int> counts;
  ExchangeFiles files;
  for (std::size_t i = 0; i < layer.objects.size(); ++i) {
    const MapObject& object = layer.objects[i];
    // A skipped object still uses up its number, because the key is the position in the layer and
    // not a count of lines written.
    if (!object.hasValue()) continue;
    const double value = object.value == 0 ? 0 : object.value;
    // Narrowing to float turns a finite double such as 1e39 into infinity, while 3.4e38 stays
    // finite.
    if (std::isinf(static_cast<float>(value)))
      throw LayerError("object " + (object.key.empty() ? "number " + std::to_string(i + 1) : object.key) +
                       " has the value " + object.valueText +
                       ", beyond the 32-bit range of Tintora's values (about ±3.4e38)");
    ++counts[value];
    appendLine(files.objects, exchangeNumber(value), std::to_string(i + 1));
    ++files.objectCount;
  }
  // Distinct values cannot outnumber the objects that have one, so this one check bounds both
  // texts. It waits for the end of the loop so that the message can give the full count.
  if (files.objectCount > kMaxExchangeLines)
    throw LayerError(std::to_string(files.objectCount) + " objects have a value; Tintora takes at most " +
                     std::to_string(kMaxExchangeLines));
  for (const auto& [value, count] : counts) appendLine(files.values, exchangeNumber(value), std::to_string(count));
  files.valueCount = int(counts.size());
  return files;
}

std::string countsText(const MapLayer& layer, const std::vector<int32_t>* colours) {
  int coloured = 0, withoutShape = 0, missing = 0, notNumbers = 0;
  std::map<std::string, int> undrawn;  // by geometry type
  for (std::size_t i = 0; i < layer.objects.size(); ++i) {
    const MapObject& object = layer.objects[i];
    // An object beyond the end of `colours` counts as not coloured.
    if (colours && i < colours->size() && (*colours)[i] != kNoColour) ++coloured;
    withoutShape += object.hasShape() ? 0 : 1;
    if (!object.undrawn.empty()) ++undrawn[object.undrawn];
    missing += object.valueKind == MapObject::Value::Missing ? 1 : 0;
    notNumbers += object.valueKind == MapObject::Value::NotANumber ? 1 : 0;
  }
  const std::string objects = std::to_string(layer.objects.size()) + " objects";
  std::string text = colours ? std::to_string(coloured) + " of " + objects + " coloured" : objects;
  // What the map cannot draw is named, so an empty map is never left unexplained.
  std::string shapes = " without shape";
  if (!layer.hasGeometry && !layer.objects.empty()) {
    shapes += " (the layer has no geometry to draw)";
  } else if (!undrawn.empty()) {
    std::string kinds;
    for (const auto& [kind, count] : undrawn)
      kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
    shapes += " (" + kinds + ", which the map cannot draw)";
  }
  // Only what there is: the line stays short enough for a status bar.
  const std::pair<int, const char*> parts[] = {
      {withoutShape, shapes.c_str()}, {missing, " without value"}, {notNumbers, " with a value that is not a number"}};
  // The parts hold a pointer into `shapes`, which therefore must be complete before the array is
  // built and unchanged until this loop ends.
  for (const auto& [count, what] : parts)
    if (count > 0) text += ", " + std::to_string(count) + what;
  return text;
}

ColourReading readColours(std::string_view bytes, const MapLayer& layer) {
  ColourReading reading;
  reading.colours.assign(layer.objects.size(), kNoColour);
  // One line is due for each object with a value, as writeExchange wrote them.
  int expected = 0;
  for (const MapObject& object : layer.objects) expected += object.hasValue() ? 1 : 0;

  auto fail = [&](int line, std::string text) {
    reading.colours.assign(layer.objects.size(), kNoColour);
    reading.errorLine = line;
    reading.error = "lut.tmp line " + std::to_string(line) + ": " + std::move(text);
    return reading;
  };
  int lineNumber = 0;
  int read = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = findLineEnd(bytes, at);
    const std::string_view line = bytes.substr(at, end - at);
    at = skipLineEnd(bytes, end);
    ++lineNumber;
    // Blank lines are passed over but have been counted, so a reported line number matches the
    // file.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    const auto fields = splitCommas(line);
    double key = 0, colour = 0;
    bool parsed = false;
    // The number of fields tells the separator: two for a decimal point, four for a decimal comma.
    // With another count `parsed` stays false.
    if (fields.size() == 2) parsed = parseFixed(fields[0], {}, key) && parseFixed(fields[1], {}, colour);
    // The fractions must be digits alone, so a sign, a space or an exponent there fails the line
    // whatever the joined text would parse as.
    if (fields.size() == 4)
      parsed = parseFixed(fields[0], fields[1], key) && parseFixed(fields[2], fields[3], colour) &&
               fields[1].find_first_not_of("0123456789") == std::string_view::npos &&
               fields[3].find_first_not_of("0123456789") == std::string_view::npos;
    if (!parsed) return fail(lineNumber, shown(line) + " is not a key and a colour");
    // The order matters: the key must be known to be whole and within 1 to the object count before
    // it is cast and used as an index.
    if (key != std::floor(key) || key < 1 || key > double(layer.objects.size()) ||
        !layer.objects[std::size_t(key) - 1].hasValue())
      return fail(lineNumber, "key " + exchangeNumber(key) + " was not written");
    if (colour != std::floor(colour) || colour < 0 || colour > kWhite)
      return fail(lineNumber, "colour " + exchangeNumber(colour) + " is not a colour");
    int32_t& slot = reading.colours[std::size_t(key) - 1];
    // A repeated key replaces the earlier colour but counts once, so a duplicate cannot stand in
    // for a missing line.
    if (slot == kNoColour) ++read;
    slot = int32_t(colour);
  }
  // The error is placed one line past the last one read, where the next object was due.
  if (read < expected)
    return fail(lineNumber + 1, "the file ends with " + std::to_string(read) + " of the " + std::to_string(expected) +
                                    " objects coloured");
  return reading;
}

}  // namespace tintora
