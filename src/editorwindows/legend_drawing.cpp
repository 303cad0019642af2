#include "editorwindows/legend_drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "editor/editor_view.h"
#include "lut/channels.h"
#include "lut/color_eval.h"
#include "util/numbers.h"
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

bool showsClasses(const EditorView& editor) {
  const int intervals = editor.rowCount() - 1;
  if (intervals < 1 || intervals > kMaxLegendIntervals) return false;
  for (int k = 0; k < intervals; ++k)
    if (editor.row(k).GetMode() != kNone) return false;
  return true;
}

// The colour an interval is shown with: its lower stop's for a hard edge, else its middle's.
int32_t intervalColour(const EditorView& editor, int k) {
  const auto& lower = editor.row(k);
  return IntervalColor(lower.GetMode(), lower.GetColor(), editor.row(k + 1).GetColor(), 0.5f).value_or(lower.GetColor());
}

// The fewest decimals that give every stop back as the float it is, but no more than one beyond what
// tells neighbouring stops apart (a dragged stop has seven).
int stopDecimals(const EditorView& editor) {
  auto rounded = [](float value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(double(value) * scale) / scale;
  };
  int exact = 0, apart = 0;
  for (int k = 0; k < editor.rowCount(); ++k) {
    const float value = editor.row(k).GetValue();
    while (exact < 7 && static_cast<float>(rounded(value, exact)) != value) ++exact;
    if (k == 0) continue;
    const float before = editor.row(k - 1).GetValue();
    while (apart < 7 && before != value && rounded(before, apart) == rounded(value, apart)) ++apart;
  }
  return std::min(exact, apart + 1);
}

// SVG numbers: a point whatever the locale (to_chars, not printf), three decimals at most.
std::string number(double value) {
  char buffer[64];
  std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::vector<LegendRow> editorLegendRows(const EditorView& editor, const NumberStyle& style) {
  std::vector<LegendRow> rows;
  const int decimals = stopDecimals(editor);
  for (int k = 0; k + 1 < editor.rowCount(); ++k) {
    const double from = shortestDecimalOf(editor.row(k).GetValue()), to = shortestDecimalOf(editor.row(k + 1).GetValue());
    rows.push_back({peopleNumber(from, decimals, style) + " – " + peopleNumber(to, decimals, style), from, to, false,
                    false, toHostColor(intervalColour(editor, k)), std::llround(editor.intervalObjects(k))});
  }
  if (const double outside = editor.objectsOutside(); outside > 0)
    rows.push_back({"outside the end stops", 0, 0, true, true, toHostColor(editor.noDataColor()), std::llround(outside)});
  return rows;
}

LegendDrawing editorLegendDrawing(const EditorView& editor, const std::vector<LegendRow>& rows,
                                  const NumberStyle& style) {
  LegendDrawing drawing;
  drawing.width = kWidth;
  double y = kMargin;
  auto swatchRow = [&](const LegendRow& row, int32_t colorRef) {
    drawing.boxes.push_back({kMargin, y + (kRow - kSwatch) / 2, kSwatch, kSwatch, colorRef, true});
    drawing.texts.push_back({kMargin + kSwatch + 8, y + (kRow - kSwatch) / 2 + kBaselineDrop,
                             row.label + " (" + peopleNumber(double(row.count), 0, style) + ")"});
    y += kRow;
  };
  std::size_t outsideRow = rows.size();
  if (!rows.empty() && rows.back().openBelow) outsideRow = rows.size() - 1;
  if (showsClasses(editor)) {
    for (std::size_t i = 0; i < outsideRow; ++i) swatchRow(rows[i], intervalColour(editor, int(i)));
  } else if (editor.rowCount() >= 2) {
    std::vector<float> stops;
    for (int k = 0; k < editor.rowCount(); ++k) stops.push_back(editor.row(k).GetValue());
    const double low = stops.front(), high = stops.back();
    const double top = y, left = kMargin + kTick;
    // The bar's colours as the export gives them: through the one evaluator.
    const LutEvaluator colours(editor.lutTable(), computeStopSpans(editor.lutTable()), editor.row(0).GetColor());
    // One row of pixels each, the top one the last stop's colour.
    for (int r = 0; r < int(kBarHeight); ++r) {
      const double value = high > low ? high - (high - low) * r / (kBarHeight - 1) : high;
      drawing.boxes.push_back({left, top + r, kBarWidth, 1, colours.colorAt(float(value)), false});
    }
    drawing.boxes.push_back({left, top, kBarWidth, kBarHeight, -1, true});
    auto yOf = [&](double value) { return high > low ? top + (high - value) / (high - low) * (kBarHeight - 1) + 0.5 : top + kBarHeight / 2; };
    const LegendTicks ticks = barTicks(low, high);
    for (double value : ticks.values) {
      const double at = yOf(value);
      drawing.lines.push_back({left + kBarWidth, at, left + kBarWidth + kTick, at});
      drawing.texts.push_back({left + kBarWidth + kTick + 4, at + 4, peopleNumber(value, ticks.decimals, style)});
    }
    if (editor.rowCount() <= kMaxLegendIntervals)
      for (float stop : stops) drawing.lines.push_back({left - kTick, yOf(stop), left, yOf(stop)});
    y = top + kBarHeight + kRow / 2;
  }
  if (outsideRow < rows.size()) swatchRow(rows[outsideRow], editor.noDataColor());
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
    if (box.outline)
      out += "<rect x=\"" + number(box.x + 0.5) + "\" y=\"" + number(box.y + 0.5) + "\" width=\"" +
             number(box.width - 1) + "\" height=\"" + number(box.height - 1) +
             "\" fill=\"none\" stroke=\"#303030\" stroke-width=\"1\"/>\n";
  }
  for (const LegendDrawing::Line& line : drawing.lines)
    out += "<line x1=\"" + number(line.x1) + "\" y1=\"" + number(std::floor(line.y1) + 0.5) + "\" x2=\"" +
           number(line.x2) + "\" y2=\"" + number(std::floor(line.y2) + 0.5) + "\" stroke=\"#303030\" stroke-width=\"1\"/>\n";
  for (const LegendDrawing::Text& text : drawing.texts)
    out += "<text x=\"" + number(text.x) + "\" y=\"" + number(text.baseline) +
           "\" font-family=\"sans-serif\" font-size=\"" + number(drawing.fontSize) + "\" fill=\"#303030\">" +
           xmlEscaped(text.text) + "</text>\n";
  out += "</svg>\n";
  return out;
}

}  // namespace tintora
