#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "legend/legend.h"

namespace tintora {

// A legend drawn upright, 320 pixels wide: its heading, then classes as a swatch each with its label (and count), or
// a bar from the first value (bottom) to the last (top) with its round ticks and marks at the stops;
// then the row of the rest. The PNG, the SVG and the clipboard's image all draw these same shapes.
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
    bool bold = false;
  };
  double width = 0, height = 0;
  double fontSize = 12;  // pixels, a sans-serif face
  std::vector<Box> boxes;
  std::vector<Line> lines;
  std::vector<Text> texts;
};

LegendDrawing legendDrawing(const Legend& legend);

// The drawing as an SVG document: the same boxes, lines and texts, white behind them.
std::string legendSvg(const LegendDrawing& drawing);

}  // namespace tintora
