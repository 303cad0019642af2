#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/legend_numbers.h"

namespace tintora {

class EditorView;

// The editor's legend, made from its stops and the objects each interval colours: its table (one
// row per interval, then the objects outside the end stops when there are any) and its picture, which
// the PNG, the SVG and the clipboard's image all draw the same.
//
// A LUT of at most 9 hard-edged ("None") intervals is shown as classes, a swatch each with its
// bounds and count; any other as a bar from the first stop (bottom) to the last (top) with ticks at
// round numbers (R's pretty), and marks at the stops when there are at most 9.
struct LegendDrawing {
  struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    int32_t fill = -1;     // a COLORREF (0x00BBGGRR); -1: none
    bool outline = false;  // a one-pixel outline just inside it
  };
  struct Line {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  };
  struct Text {
    double x = 0, baseline = 0;
    std::string text;  // UTF-8
  };
  double width = 0, height = 0;
  double fontSize = 12;  // pixels, a sans-serif face
  std::vector<Box> boxes;
  std::vector<Line> lines;
  std::vector<Text> texts;
};

inline constexpr int kMaxLegendIntervals = 9;

// `style` writes the numbers of the labels (the table's bounds are plain numbers).
std::vector<LegendRow> editorLegendRows(const EditorView& editor, const NumberStyle& style = {});
// The drawing of the rows editorLegendRows gave with the same style (the caller usually needs them too).
LegendDrawing editorLegendDrawing(const EditorView& editor, const std::vector<LegendRow>& rows,
                                  const NumberStyle& style = {});

// The drawing as an SVG document: the same boxes, lines and texts, white behind them.
std::string legendSvg(const LegendDrawing& drawing);

}  // namespace tintora
