#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <vector>

#include "editor/data_range.h"
#include "editor/graph_layout.h"

namespace tintora {

// The graph's distribution layer, size logical pixels at ratio device pixels each: over the
// background a white line from each point to the next, then a black 2 x 2 dot on each point. On one
// thread: the line is drawn through a few points per device column and the dots are set in the
// picture's pixels, so 32767 points cost about what the graph's width does.
QPixmap distributionPicture(const std::vector<DataRange::Point>& points, const GraphLayout& layout, QSize size,
                            qreal ratio, const QColor& background);

}  // namespace tintora
