/*
 * Turns GMT palette text into a ramp and a ramp back into palette text. Reading gathers slices or
 * categorical entries line by line, with the colour model in force deciding how bare numbers are
 * taken. When the lines are done, the entries become ascending nodes, where two nodes at one value
 * are a hard edge, and tableFromNodes makes the table from these. Writing goes the other way: the
 * table is made linear, then put out as one slice for each pair of neighbouring positions that
 * differ.
 */
#include "ramps/cpt_format.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "lut/channels.h"
#include "lut/color_eval.h"
#include "ramps/linear_ramp.h"
#include "ramps/ramp_text.h"

namespace tintora {

namespace {

// Only Hsv changes how a fill is read. Three numbers are r g b under Rgb and Cmyk alike, and four
// are taken as c m y k under any model.
enum class ColourModel { Rgb, Hsv, Cmyk };

constexpr int32_t kGmtDefaultNoData = 0x808080;  // GMT's COLOR_NAN, 128/128/128

// Hue in degrees, saturation and value from 0 to 1. The hue may lie outside 0 to 360, because the
// distance between two hues says how far round the circle a slice blends.
struct Hsv {
  double h = 0, s = 0, v = 0;
};

// The doubled fmod brings a negative hue into 0 to 360 before it is cut into six sectors of 60
// degrees. For -30, 1, 1 the hue becomes 330 and h 5.5, so c is 1, x is 0.5 and m is 0, which
// gives 255, 0, 127.5. The channels stay unrounded so that sampling can measure small differences.
ExactColour exactFromHsv(const Hsv& hsv) {
  const double h = std::fmod(std::fmod(hsv.h, 360.0) + 360.0, 360.0) / 60.0;
  const double c = hsv.v * hsv.s;
  const double x = c * (1 - std::abs(std::fmod(h, 2.0) - 1));
  const double m = hsv.v - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  // Adding m lifts the largest channel to v; the clamp catches what floating-point error pushes
  // past either end.
  auto channel = [m](double value) { return std::clamp(value + m, 0.0, 1.0) * 255; };
  return {channel(r), channel(g), channel(b)};
}

int32_t rgbFromHsv(const Hsv& hsv) {
  return roundedColour(exactFromHsv(hsv));
}

// A grey has no hue and keeps 0, and black gets saturation 0 instead of a division by zero. The +
// 6 keeps the hue from going negative where blue exceeds green: (g - b) / range of -0.5 becomes
// 5.5, or 330 degrees.
Hsv hsvFromRgb(int32_t color) {
  const double r = ColorRed(color) / 255.0, g = ColorGreen(color) / 255.0, b = ColorBlue(color) / 255.0;
  const double high = std::max({r, g, b}), low = std::min({r, g, b}), range = high - low;
  Hsv hsv{0, high == 0 ? 0 : range / high, high};
  if (range > 0) {
    if (high == r)
      hsv.h = 60 * std::fmod((g - b) / range + 6, 6.0);
    else if (high == g)
      hsv.h = 60 * ((b - r) / range + 2);
    else
      hsv.h = 60 * ((r - g) / range + 4);
  }
  return hsv;
}

// One end of a slice: its RGB colour, and its HSV values where the table blends in HSV.
struct Fill {
  int32_t color = 0;
  Hsv hsv;
  bool skip = false;  // "-": the slice is left out
};

// Serves one file: the members gather state as lines are read and are not reset, so each file
// needs a new reader.
class CptReader {
 public:
  RampReadResult read(std::string_view bytes);

 private:
  // A stored slice has z1 above z0 and does not start below the end of the slice before it; read
  // checks both before it stores one.
  struct Slice {
    double z0, z1;
    Fill low, high;
  };
  // Dereferences line_, so it may be called only while read is inside its loop over the lines.
  [[noreturn]] void fail(const std::string& why) const { throw RampReadError(lineContext(*line_) + ": " + why); }
  void readComment(std::string_view text);
  Fill fillOf(const std::vector<std::string_view>& parts) const { return fillOf(parts, model_); }
  Fill fillOf(const std::vector<std::string_view>& parts, ColourModel model) const;
  Fill fillOfToken(std::string_view token) const;
  double numberOf(std::string_view token, const char* what) const;
  std::vector<RampNode> nodes(int32_t noData, std::vector<std::string>& notes) const;

  // A fill is parsed under the model in force on its own line, while nodes looks at the model left
  // after the last line.
  ColourModel model_ = ColourModel::Rgb;
  bool cyclic_ = false;
  // Points into the list of lines that read holds locally; null outside its loop.
  const TextLine* line_ = nullptr;
  std::vector<Slice> slices_;
  std::vector<std::pair<double, Fill>> keys_;
};

double CptReader::numberOf(std::string_view token, const char* what) const {
  double value = 0;
  if (!readNumber(token, value)) fail(notANumberText(token, what));
  return value;
}

// The text must start with '#', which the substr drops. CYCLIC has to be the whole comment, but
// COLOR_MODEL may stand anywhere in one, and without an '=' it counts as plain text. A '+' before
// the model name is ignored, so "+HSV" reads as hsv.
void CptReader::readComment(std::string_view text) {
  if (trimmed(text.substr(1)) == "CYCLIC") cyclic_ = true;
  const std::size_t at = text.find("COLOR_MODEL");
  if (at == std::string_view::npos) return;
  std::string_view rest = text.substr(at + 11);
  const std::size_t equals = rest.find('=');
  if (equals == std::string_view::npos) return;
  rest = trimmed(rest.substr(equals + 1));
  if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
  if (equalsIgnoringCase(rest, "rgb"))
    model_ = ColourModel::Rgb;
  else if (equalsIgnoringCase(rest, "hsv"))
    model_ = ColourModel::Hsv;
  else if (equalsIgnoringCase(rest, "cmyk"))
    model_ = ColourModel::Cmyk;
  else
    fail("unknown colour model \"" + std::string(rest.substr(0, 20)) + "\"");
}

// A single part goes to fillOfToken, which comes back here once it has split a token into numbers.
// No parts at all, as from a bare "N", ends in the failure about the number of parts.
Fill CptReader::fillOf(const std::vector<std::string_view>& parts, ColourModel model) const {
  if (parts.size() == 1) return fillOfToken(parts[0]);
  std::vector<double> n;
  for (std::string_view p : parts) n.push_back(numberOf(p, "a colour component"));
  Fill fill;
  if (parts.size() == 3 && model == ColourModel::Hsv) {
    fill.hsv = {n[0], n[1], n[2]};
    // The hue may run a full turn past either end, so that a slice from 330 to 390 can cross red
    // by the short way. Written as a negated test, it also refuses a NaN.
    if (!(n[0] >= -360 && n[0] <= 720 && n[1] >= 0 && n[1] <= 1 && n[2] >= 0 && n[2] <= 1))
      fail("the h-s-v colour is out of range");
    fill.color = rgbFromHsv(fill.hsv);
    return fill;
  }
  if (parts.size() == 3) {
    int r = 0, g = 0, b = 0;
    if (!channelOf(n[0], r) || !channelOf(n[1], g) || !channelOf(n[2], b)) fail("a channel is not 0 to 255");
    fill.color = composeColor(r, g, b);
  } else if (parts.size() == 4) {
    for (double v : n)
      if (!(v >= 0 && v <= 100)) fail("a c/m/y/k part is not 0 to 100");
    // Black scales what each ink leaves: 0/50/100/0 gives 255, 128 and 0, as 127.5 rounds away
    // from zero.
    auto channel = [&](double c) { return static_cast<int>(std::lround(255 * (1 - c / 100) * (1 - n[3] / 100))); };
    fill.color = composeColor(channel(n[0]), channel(n[1]), channel(n[2]));
  } else {
    fail("a colour has 1, 3 or 4 parts");
  }
  // A colour given in another form still needs HSV values, since it may be the end of a slice that
  // blends in HSV.
  fill.hsv = hsvFromRgb(fill.color);
  return fill;
}

// The order of the tests matters: a lone "-" must be caught before the hyphen test, and '/' is
// tried before '-' so that a negative part inside a slashed fill does not split it.
Fill CptReader::fillOfToken(std::string_view token) const {
  Fill fill;
  if (token == "-") {
    fill.skip = true;
    return fill;
  }
  // A transparency suffix ("red@50") has no place in a LUT.
  token = token.substr(0, token.find('@'));
  if (token.find('/') != std::string_view::npos) return fillOf(splitFields(token, "/"));
  // A hyphen after the first character means h-s-v whatever the model, as in "120-1-0.5". The
  // search starts at 1 so that "-5" stays a number, and a token with an e is left alone so that
  // "1e-2" does too.
  if (token.size() > 1 && token.find('-', 1) != std::string_view::npos &&
      token.find_first_of("eE") == std::string_view::npos) {
    const auto parts = splitFields(token, "-");
    if (parts.size() != 3) fail("\"" + std::string(token.substr(0, 30)) + "\" is not an h-s-v colour");
    return fillOf(parts, ColourModel::Hsv);
  }
  if (token.size() == 7 && token[0] == '#') {
    unsigned value = 0;
    for (char c : token.substr(1)) {
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) fail("\"" + std::string(token) + "\" is not a #rrggbb colour");
      value = value * 16 + static_cast<unsigned>(digit);
    }
    // The digits put red in the high byte; fromHostColor turns that into the form the other
    // branches get from composeColor.
    fill.color = fromHostColor(static_cast<int32_t>(value & 0xFFFFFF));
  } else if (double grey = 0; readNumber(token, grey)) {
    int channel = 0;
    if (!channelOf(grey, channel)) fail("the grey " + std::string(token) + " is not 0 to 255");
    fill.color = composeColor(channel, channel, channel);
  } else if (!gmtColourByName(token, fill.color)) {
    fail("\"" + std::string(token.substr(0, 30)) + "\" is not a colour");
  }
  fill.hsv = hsvFromRgb(fill.color);
  return fill;
}

RampReadResult CptReader::read(std::string_view bytes) {
  RampReadResult result;
  Ramp ramp;
  bool outsideColours = false;
  const std::vector<TextLine> lines = splitLines(bytes);
  for (const TextLine& line : lines) {
    line_ = &line;
    std::string_view text = trimmed(line.text);
    if (text.empty()) continue;
    if (text.front() == '#') {
      readComment(text);
      continue;
    }
    text = text.substr(0, text.find(';'));  // a label
    std::vector<std::string_view> fields = splitFields(text, " \t");
    if (fields.empty()) continue;
    // The fills of B and F are parsed although their colours are dropped, so a malformed one still
    // stops the read.
    if (fields[0] == "B" || fields[0] == "F" || fields[0] == "N") {
      const Fill fill = fillOf(std::vector<std::string_view>(fields.begin() + 1, fields.end()));
      if (fields[0] == "N") {
        // "-" leaves GMT's default no-data colour, a mid grey.
        ramp.noDataColor = fill.skip ? kGmtDefaultNoData : fill.color;
        ramp.hasNoDataColor = true;
      } else {
        outsideColours = true;
      }
      continue;
    }
    // The flag goes before the fields are counted, because the count tells the kinds of line
    // apart: "0 red 1 blue L" must come down to four.
    if (fields.size() > 2 && (fields.back() == "L" || fields.back() == "U" || fields.back() == "B")) fields.pop_back();
    const double z0 = numberOf(fields[0], "a position");
    if (fields.size() == 2) {
      if (!slices_.empty()) fail("a categorical entry among slices");
      // Equal keys are refused as well, since a step between them would have no width.
      if (!keys_.empty() && z0 <= keys_.back().first) fail("the keys are not ascending");
      keys_.push_back({z0, fillOfToken(fields[1])});
      continue;
    }
    if (!keys_.empty()) fail("a slice among categorical entries");
    // z0 fill z1 fill, each fill one token or as many numbers as the colour model takes.
    const std::size_t partsPerFill = fields.size() == 4 ? 1 : fields.size() == 8 ? 3 : fields.size() == 10 ? 4 : 0;
    if (partsPerFill == 0) fail("a slice is \"z0 colour z1 colour\"");
    auto part = [&](std::size_t from) {
      return std::vector<std::string_view>(fields.begin() + from, fields.begin() + from + partsPerFill);
    };
    Slice slice{z0, numberOf(fields[1 + partsPerFill], "a position"), fillOf(part(1)), fillOf(part(2 + partsPerFill))};
    if (slice.z1 < slice.z0) fail("the slice ends below its start");
    if (!slices_.empty() && slice.z0 < slices_.back().z1) fail("the slice starts below the end of the one before");
    // A slice of no width is checked like the others but not kept, as it colours nothing.
    if (slice.z1 > slice.z0) slices_.push_back(slice);
  }
  line_ = nullptr;
  if (slices_.empty() && keys_.empty()) throw RampReadError("no colour slices in the file");
  // Has to wait for the last line: an N line may follow the slices, and its colour fills the gaps
  // and the skipped slices.
  std::vector<RampNode> all = nodes(ramp.noDataColor, result.notes);
  if (cyclic_ && all.size() > 1) {
    // GMT wraps a cyclic palette, so its top value takes the bottom colour; a hard edge at the top
    // does the same here. Values outside still get the no-data colour.
    all.push_back({all.back().value, all.front().color});
    result.notes.push_back("cyclic: the top value takes the bottom colour, values outside are not wrapped");
  }
  ramp.table = tableFromNodes(all, result.notes);
  if (outsideColours) result.notes.push_back("B and F are not kept: values outside the ramp get the no-data colour");
  if (!keys_.empty()) result.notes.push_back("categories read as steps from each key to the next");
  if (model_ == ColourModel::Hsv) result.notes.push_back("HSV slices sampled into RGB stops");
  result.ramps.push_back(std::move(ramp));
  return result;
}

// Either keys_ or slices_ is empty, since read refuses a mix, so just one of the two main loops
// adds nodes.
std::vector<RampNode> CptReader::nodes(int32_t noData, std::vector<std::string>& notes) const {
  std::vector<RampNode> out;
  auto blendsInHsv = [this](const Slice& s) {
    return model_ == ColourModel::Hsv && !s.low.skip && !s.high.skip &&
           !(s.low.hsv.h == s.high.hsv.h && s.low.hsv.s == s.high.hsv.s && s.low.hsv.v == s.high.hsv.v);
  };
  // Never more sub-stops than a LUT can keep: a file of many slices gets a share each.
  std::size_t hsvSlices = 0;
  for (const Slice& s : slices_) hsvSlices += blendsInHsv(s) ? 1 : 0;
  // Two stops per slice are set aside and the HSV slices share the rest. With 1000 slices, all in
  // HSV, 30767 stops remain, which allows 31 steps or 30 sub-stops each, unless kMaxSampleSteps is
  // lower.
  const int maxSteps = sampleStepsWithin(2 * slices_.size() + keys_.size(), hsvSlices);
  std::size_t coarser = 0;
  // Slices that meet in one colour share a node. With different colours both nodes stay, and that
  // pair is the hard edge.
  auto add = [&out](double value, int32_t color) {
    if (out.empty() || !(out.back() == RampNode{value, color})) out.push_back({value, color});
  };
  // Each colour is held up to the next key: 1 red, 2 blue gives the nodes 1 red, 2 red, 2 blue.
  // The last key has nothing to reach to and gets a single node.
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    const int32_t color = keys_[k].second.skip ? noData : keys_[k].second.color;
    add(keys_[k].first, color);
    if (k + 1 < keys_.size()) add(keys_[k + 1].first, color);
  }
  for (std::size_t k = 0; k < slices_.size(); ++k) {
    const Slice& s = slices_[k];
    if (k > 0 && s.z0 > slices_[k - 1].z1) {  // a gap is no-data
      add(slices_[k - 1].z1, noData);
      add(s.z0, noData);
    }
    // One skipped end is enough to make the whole slice no-data.
    if (s.low.skip || s.high.skip) {
      add(s.z0, noData);
      add(s.z1, noData);
      continue;
    }
    add(s.z0, s.low.color);
    // Ends of one RGB colour can still differ in HSV: 0-1-1 to 360-1-1 goes round the whole hue circle.
    if (blendsInHsv(s)) {
      // The hue moves straight from one number to the other, not by the shorter way round: 350 to
      // 10 passes through 180.
      auto colourAt = [&s](double t) {
        return exactFromHsv({s.low.hsv.h + (s.high.hsv.h - s.low.hsv.h) * t,
                             s.low.hsv.s + (s.high.hsv.s - s.low.hsv.s) * t,
                             s.low.hsv.v + (s.high.hsv.v - s.low.hsv.v) * t});
      };
      bool within = true;
      const auto fractions = sampleFractions(
          colourAt, [](int k, int n) { return static_cast<double>(k) / n; }, 1.0, maxSteps, &within);
      coarser += within ? 0 : 1;
      // The first and last fractions are 0 and 1. They are left out because the slice's ends are
      // added with their own colours.
      for (std::size_t f = 1; f + 1 < fractions.size(); ++f)
        add(s.z0 + (s.z1 - s.z0) * fractions[f], roundedColour(colourAt(fractions[f])));
    }
    add(s.z1, s.high.color);
  }
  // The note is for slices held back by their share of the stops, not for those that reach the
  // general cap on steps.
  if (coarser > 0 && maxSteps < kMaxSampleSteps)
    notes.push_back(std::to_string(coarser) + " HSV slices sampled more coarsely than 0.5 CIEDE2000 (" +
                    std::to_string(maxSteps - 1) + " sub-stops each) to keep within the 32767 stops a LUT holds");
  return out;
}

std::string rgbText(int32_t color, bool old) {
  const char* separator = old ? " " : "/";
  return std::to_string(ColorRed(color)) + separator + std::to_string(ColorGreen(color)) + separator +
         std::to_string(ColorBlue(color));
}

}  // namespace

RampReadResult readCpt(std::string_view bytes) {
  return CptReader().read(bytes);
}

std::string cptText(const Ramp& ramp, const RampWriteOptions& options) {
  // The old form's readers blend two slices that meet; the current one's give each its own colour.
  const std::vector<WrittenNode> nodes = writtenNodes(linearNodes(ramp.table, options.notes), options.oldCpt);
  const char* tab = options.oldCpt ? " " : "\t";
  std::string text;
  if (!ramp.name.empty()) text += "# " + ramp.name + "\n";
  text += "# COLOR_MODEL = RGB\n";
  bool any = false;
  for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
    // Two nodes at one position are a hard edge, not a slice; the next slice then starts with the
    // later colour.
    if (nodes[k].position == nodes[k + 1].position) continue;
    text += nodes[k].position + tab + rgbText(nodes[k].color, options.oldCpt) + tab + nodes[k + 1].position + tab +
            rgbText(nodes[k + 1].color, options.oldCpt) + "\n";
    any = true;
  }
  // Reached when the nodes share a single position, as with a one-stop table.
  if (!any) throw RampWriteError("a palette needs stops at two different values");
  for (const char* key : {"B", "F", "N"})
    text += std::string(key) + tab + rgbText(ramp.noDataColor, options.oldCpt) + "\n";
  return text;
}

}  // namespace tintora
