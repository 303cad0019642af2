/*
 * Lays a legend out as boxes, lines and texts in pixels, then writes such a drawing as SVG text. A
 * running y carries the layout downwards: heading, class rows or colour bar, then the row of the
 * rest, each starting where the one before left y, whose final value gives the height. Colours
 * arrive in the host's order, are held as COLORREFs and are turned back for the SVG's hex text.
 */
#include "legend/legend_drawing.h"

#include <charconv>
#include <cmath>

#include "lut/channels.h"
#include "util/xml_text.h"

namespace tintora {

namespace {

constexpr double kWidth = 320;
constexpr double kMargin = 10;
constexpr double kSwatch = 14;
constexpr double kRow = 20;
constexpr double kBarWidth = 16;
constexpr double kBarHeight = 200;
constexpr double kTick = 4;
constexpr double kBaselineDrop = 11;  // from a row's top to its text's baseline, for a 12-pixel face
constexpr int32_t kNoValueFill = 0xdcdcdc;
constexpr double kHeadingGap = 4;

// SVG numbers: a point whatever the locale (to_chars, not printf), three decimals at most.
std::string number(double value) {
  char buffer[64];
  std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr);
  // The fixed format has written a point and three decimals, so stripping zeros can't eat into the
  // whole part: "320.000" becomes "320." and then "320".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

LegendDrawing legendDrawing(const Legend& legend) {
  LegendDrawing drawing;
  drawing.width = kWidth;
  double y = kMargin;
  if (const std::string heading = legendHeading(legend); !heading.empty()) {
    drawing.texts.push_back({kMargin, y + (kRow - kSwatch) / 2 + kBaselineDrop, heading, true});
    y += kRow + kHeadingGap;
  }
  auto swatchRow = [&](const LegendRow& row) {
    const int32_t fill = fromHostColor(row.colour >= 0 ? row.colour : kNoValueFill);
    drawing.boxes.push_back({kMargin, y + (kRow - kSwatch) / 2, kSwatch, kSwatch, fill, true});
    const std::string count = legend.counted ? " (" + peopleNumber(double(row.count), 0, legend.style) + ")" : "";
    drawing.texts.push_back({kMargin + kSwatch + 8, y + (kRow - kSwatch) / 2 + kBaselineDrop, row.label + count});
    y += kRow;
  };
  if (legend.classes) {
    for (const LegendRow& row : legend.rows) swatchRow(row);
  } else if (!legend.empty() && legend.colourAt) {
    const double top = y, left = kMargin + kTick;
    // One row of pixels each, the top one the last value's colour.
    for (int r = 0; r < int(kBarHeight); ++r) {
      // Dividing by 199 rather than 200 reaches both ends: row 0 asks for place 1 and row 199 for
      // place 0.
      const double value = legend.valueAt(1 - r / (kBarHeight - 1));
      drawing.boxes.push_back({left, top + r, kBarWidth, 1, fromHostColor(legend.colourAt(value)), false});
    }
    // Added after the rows because boxes are painted in order, and the rows would otherwise cover
    // this outline.
    drawing.boxes.push_back({left, top, kBarWidth, kBarHeight, -1, true});
    // The reverse of the row-to-value step, plus half a pixel to hit a row's centre: place 1 gives
    // top + 0.5, place 0 gives top + 199.5.
    auto yOf = [&](double value) { return top + (1 - legend.placeOf(value)) * (kBarHeight - 1) + 0.5; };
    for (const LegendTick& tick : legend.ticks) {
      const double at = yOf(tick.value);
      drawing.lines.push_back({left + kBarWidth, at, left + kBarWidth + kTick, at});
      drawing.texts.push_back({left + kBarWidth + kTick + 4, at + 4, tick.label});
    }
    for (double mark : legend.marks) drawing.lines.push_back({left - kTick, yOf(mark), left, yOf(mark)});
    y = top + kBarHeight + kRow / 2;
  }
  if (legend.rest) swatchRow(*legend.rest);
  // Rounded up because the painted image cuts its size to whole pixels and would lose a fraction.
  drawing.height = std::ceil(y + kMargin);
  return drawing;
}

std::string legendSvg(const LegendDrawing& drawing) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    number(drawing.width) + "\" height=\"" + number(drawing.height) + "\" viewBox=\"0 0 " +
                    number(drawing.width) + " " + number(drawing.height) + "\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  for (const LegendDrawing::Box& box : drawing.boxes) {
    if (box.fill >= 0)
      out += "<rect x=\"" + number(box.x) + "\" y=\"" + number(box.y) + "\" width=\"" + number(box.width) +
             "\" height=\"" + number(box.height) + "\" fill=\"" + hexColour(toHostColor(box.fill)) +
             "\" shape-rendering=\"crispEdges\"/>\n";
    // A stroke is centred on its path, so the half-pixel inset keeps it within the box: x 10 and
    // width 14 give a path from 10.5 to 23.5.
    if (box.outline)
      out += "<rect x=\"" + number(box.x + 0.5) + "\" y=\"" + number(box.y + 0.5) + "\" width=\"" +
             number(box.width - 1) + "\" height=\"" + number(box.height - 1) +
             "\" fill=\"none\" stroke=\"#303030\" stroke-width=\"1\"/>\n";
  }
  // Heights snap to the middle of a pixel row, so a stroke fills one row instead of two: 57.3
  // becomes 57.5.
  for (const LegendDrawing::Line& line : drawing.lines)
    out += "<line x1=\"" + number(line.x1) + "\" y1=\"" + number(std::floor(line.y1) + 0.5) + "\" x2=\"" +
           number(line.x2) + "\" y2=\"" + number(std::floor(line.y2) + 0.5) + "\" stroke=\"#303030\" stroke-width=\"1\"/>\n";
  // The bold piece closes the font size's quote and leaves its own open for the quote that
  // follows.
  for (const LegendDrawing::Text& text : drawing.texts)
    out += "<text x=\"" + number(text.x) + "\" y=\"" + number(text.baseline) +
           "\" font-family=\"sans-serif\" font-size=\"" + number(drawing.fontSize) +
           (text.bold ? "\" font-weight=\"bold" : "") + "\" fill=\"#303030\">" +
           xmlEscaped(text.text) + "</text>\n";
  out += "</svg>\n";
  return out;
}

}  // namespace tintora
