#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <vector>

#include "editor/data_range.h"
#include "editor/graph_layout.h"

namespace tintora {

// The graph's distribution layer, size logical pixels at ratio device pixels each: over the
// background a white line from each point to the next, then a black 2 x 2 dot on each point.
//
// Large distributions are drawn in bands of points at once (bands 0: as many as the machine has
// cores, for 8192 points and more), each band into layers of its own that are laid over the
// background in order, the lines' before the dots'. Each line and each dot is rasterised alone and
// opaque, so the picture is the one a single pass draws, pixel for pixel.
QPixmap distributionPicture(const std::vector<DataRange::Point>& points, const GraphLayout& layout, QSize size,
                            qreal ratio, const QColor& background, int bands = 0);

}  // namespace tintora
