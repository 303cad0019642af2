#include "util/window_place_qt.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace tintora {

namespace {

constexpr int kGap = 4;  // between neighbouring frames
// The least a side window is squeezed to, its contents cramped but at hand, where the screen is too
// small for its own minimum.
constexpr QSize kSqueezed(150, 120);

QRect within(const QRect& area, QRect r) {
  r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
  r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
  return r;
}

// The screen to the right of the rows: the editor's graph side and what lies past it.
QRect graphSide(const SidePlacement& p) {
  const QRect rows = p.keepInView.empty() ? QRect() : p.keepInView.front();
  QRect side = rows.isNull() ? p.available
                             : QRect(QPoint(rows.right() + 1 + kGap, p.available.top()), p.available.bottomRight());
  side = side.intersected(p.available);
  // No room there even squeezed: anywhere on the screen.
  return side.width() < p.squeezed.boundedTo(p.smallest).width() ? p.available : side;
}

// A place that covers nothing it must not, or none.
std::optional<QRect> freePlace(const SidePlacement& p, QSize smallest) {
  const QSize wanted = p.wanted.boundedTo(p.available.size()).expandedTo(QSize(1, 1));
  smallest = smallest.boundedTo(wanted);
  const auto free = [&](const QRect& r, bool besideEditor) {
    if (!p.available.contains(r)) return false;
    for (const QRect& k : p.keepInView)
      if (r.intersects(k)) return false;
    if (besideEditor && r.intersects(p.editor)) return false;
    return std::none_of(p.open.begin(), p.open.end(), [&](const SideWindowFrame& o) { return r.intersects(o.frame); });
  };
  // At the preferred size beside the editor, its top at the editor's (moved up or down where the
  // screen ends), or beside or below a side window.
  std::vector<QRect> anchors{p.editor};
  for (const SideWindowFrame& o : p.open) anchors.push_back(o.frame);
  const auto keepTop = [&](QRect r) {
    r.moveTop(
        std::clamp(r.top(), p.available.top(), std::max(p.available.top(), p.available.bottom() - r.height() + 1)));
    return r;
  };
  for (const QRect& a : anchors)
    for (const QRect& r : {keepTop(QRect(QPoint(a.right() + 1 + kGap, a.top()), wanted)),
                           keepTop(QRect(QPoint(a.left() - kGap - wanted.width(), a.top()), wanted)),
                           QRect(QPoint(a.left(), a.bottom() + 1 + kGap), wanted)})
      if (free(r, true)) return r;
  // Smaller: the largest free place in a region, or in the parts of it beside an open window.
  const auto largestIn = [&](const QRect& region, bool besideEditor) -> std::optional<QRect> {
    std::vector<QRect> parts{region}, obstacles;
    for (const SideWindowFrame& o : p.open) obstacles.push_back(o.frame);
    if (p.keepInView.size() > 1) obstacles.insert(obstacles.end(), p.keepInView.begin() + 1, p.keepInView.end());
    for (const QRect& f : obstacles) {
      parts.push_back(QRect(region.topLeft(), QPoint(f.left() - 1 - kGap, region.bottom())));
      parts.push_back(QRect(QPoint(f.right() + 1 + kGap, region.top()), region.bottomRight()));
      parts.push_back(QRect(region.topLeft(), QPoint(region.right(), f.top() - 1 - kGap)));
      parts.push_back(QRect(QPoint(region.left(), f.bottom() + 1 + kGap), region.bottomRight()));
    }
    std::optional<QRect> best;
    for (QRect part : parts) {
      part = part.intersected(region);
      if (part.width() < smallest.width() || part.height() < smallest.height()) continue;
      QRect r(part.topLeft(), wanted.boundedTo(part.size()));
      r.moveTop(std::clamp(p.editor.top(), part.top(), part.bottom() - r.height() + 1));
      if (!free(r, besideEditor)) continue;
      if (!best || r.width() * r.height() > best->width() * best->height()) best = r;
    }
    return best;
  };
  const QRect right(QPoint(p.editor.right() + 1 + kGap, p.available.top()), p.available.bottomRight());
  const QRect left(p.available.topLeft(), QPoint(p.editor.left() - 1 - kGap, p.available.bottom()));
  for (const QRect& region : {right.intersected(p.available), left.intersected(p.available)})
    if (const auto r = largestIn(region, true)) return r;
  return largestIn(graphSide(p), false);
}

}  // namespace

SideLayout placeSideWindow(const SidePlacement& p) {
  SideLayout layout;
  for (const SideWindowFrame& o : p.open) layout.open.push_back(o.frame);
  SidePlacement rowsOnly = p;  // only the rows kept in view
  if (rowsOnly.keepInView.size() > 1) rowsOnly.keepInView.resize(1);
  for (const SidePlacement* keeping : {&p, static_cast<const SidePlacement*>(&rowsOnly)})
    for (const QSize smallest : {p.smallest, p.squeezed.boundedTo(p.smallest)})
      if (const std::optional<QRect> place = freePlace(*keeping, smallest)) {
        layout.place = *place;
        return layout;
      }
  // The open windows and the new one share the graph side where each keeps its squeezed size.
  const QRect side = graphSide(p);
  std::vector<QSize> smallest, wanted;
  for (const SideWindowFrame& o : p.open) {
    smallest.push_back(o.smallest);
    wanted.push_back(o.frame.size());
  }
  smallest.push_back(p.squeezed.boundedTo(p.smallest));
  wanted.push_back(p.wanted);
  const int n = static_cast<int>(smallest.size());
  const int tall = (side.height() - kGap * (n - 1)) / n, wide = (side.width() - kGap * (n - 1)) / n;
  // Side by side first: side windows are taller than wide, and their tables want the height.
  const bool besides = std::all_of(smallest.begin(), smallest.end(),
                                   [&](QSize s) { return s.width() <= wide && s.height() <= side.height(); });
  const bool stack = std::all_of(smallest.begin(), smallest.end(),
                                 [&](QSize s) { return s.height() <= tall && s.width() <= side.width(); });
  std::vector<QRect> places;
  for (int i = 0; i < n; ++i) {
    if (besides)
      places.push_back(QRect(QPoint(side.left() + i * (wide + kGap), side.top()),
                             QSize(wide, std::min(wanted[i].height(), side.height()))));
    else if (stack)
      places.push_back(QRect(QPoint(side.left(), side.top() + i * (tall + kGap)),
                             QSize(std::min(wanted[i].width(), side.width()), tall)));
    else  // no room for them all: the new one over the graph side, the others where they are
      places.push_back(
          i + 1 < n ? p.open[i].frame
                    : within(side, QRect(QPoint(side.left(), p.editor.top()), wanted[i].boundedTo(side.size()))));
  }
  layout.place = places.back();
  places.pop_back();
  layout.open = places;
  return layout;
}

QRect placeOverEditor(const QRect& available, const QRect& editor, QSize frame) {
  frame = frame.boundedTo(available.size());
  QRect r(QPoint(), frame);
  r.moveCenter(editor.isNull() ? available.center() : editor.center());
  return within(available, r);
}

QSize frameExtra(const QWidget* window) {
  return (window->frameGeometry().size() - window->size()).expandedTo(QSize(8, 32));
}

void placeBesideEditor(QWidget* side, const QWidget* editor, const std::vector<QWidget*>& others, QSize wanted) {
  const QScreen* screen = editor && editor->screen() ? editor->screen() : side->screen();
  if (!screen) return;
  const auto squeezedFrame = [](const QWidget* w) {
    QSize squeezed = kSqueezed.boundedTo(w->minimumSizeHint());
    // A layout whose height follows its width (wrapped text) keeps its whole height on Windows,
    // whose window system asks Qt for the window's least height.
    if (w->layout() && w->layout()->hasHeightForWidth())
      squeezed.setHeight(std::max(squeezed.height(), w->layout()->totalMinimumSize().height()));
    return squeezed + frameExtra(w);
  };
  SidePlacement p;
  p.available = screen->availableGeometry();
  p.wanted = wanted + frameExtra(side);
  p.smallest = side->minimumSizeHint() + frameExtra(side);
  p.squeezed = squeezedFrame(side);
  if (editor) {
    p.editor = editor->frameGeometry();
    // The rows' column, from the editor's frame to the rows' right edge, top to bottom (the no-data
    // colour and "Individual values" lie below the rows); then OK and Cancel.
    const QWidget* rows = editor->findChild<QWidget*>("RowColContainerSup");
    const int rowsRight = rows ? rows->mapToGlobal(QPoint(rows->width() - 1, 0)).x() : p.editor.left() - 1;
    p.keepInView.push_back(QRect(p.editor.topLeft(), QPoint(rowsRight, p.editor.bottom())));
    for (const char* name : {"OK", "Cancel"})
      if (const QWidget* button = editor->findChild<QWidget*>(name))
        p.keepInView.push_back(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
  }
  std::vector<QWidget*> shown;
  for (QWidget* o : others)
    if (o && o != side && o->isVisible()) {
      shown.push_back(o);
      p.open.push_back({o->frameGeometry(), squeezedFrame(o)});
    }
  const SideLayout layout = placeSideWindow(p);
  const auto put = [](QWidget* w, const QRect& frame) {
    const QSize size = (frame.size() - frameExtra(w)).expandedTo(QSize(1, 1));
    // A window squeezed below its layout's own minimum keeps to its place.
    w->setMinimumSize(w->minimumSizeHint().boundedTo(size));
    w->resize(size);
    w->move(frame.topLeft());
  };
  put(side, layout.place);
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (layout.open[i] != shown[i]->frameGeometry()) put(shown[i], layout.open[i]);
}

}  // namespace tintora
