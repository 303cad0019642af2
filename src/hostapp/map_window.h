#pragma once

#include <QMainWindow>
#include <cstdint>
#include <vector>

namespace tintora {

class MapPicture;
class MapView;

// The map host's window: the map view, a tool bar with "Recolour…" (which asks for another run of
// Tintora) and "Export…" (the map or its legend as PNG, SVG or CSV), and a status line with the
// counts, the projection and the last outcome.
class MapWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MapWindow(MapPicture& picture, QWidget* parent = nullptr);

  MapView* view() const { return view_; }
  // Takes the colours received and redraws; the status line counts them.
  void setColours(std::vector<int32_t> colours);
  // A line for the status bar beside the counts (an outcome, "waiting for Tintora…").
  void setMessage(const QString& message);
  // Whether "Recolour…" can be used (not while Tintora runs).
  void setRecolourEnabled(bool enabled);
  // "3100 of 3218 objects coloured, 33 without shape, 12 without value, 0 with a value that is not a
  // number", as the log counts them.
  QString countsText() const;
  // Writes the map (the view's size) or its legend as the file's extension says; false with the
  // reason in the status line when it cannot.
  bool exportTo(const QString& path, bool legendOnly);
  // The same in a picture at most `box` pixels of the layout (trimmed to the map's shape; the
  // legend takes its width) at `dpi`.
  bool exportTo(const QString& path, bool legendOnly, const QSize& box, int dpi);
  // Shows the window at its designed size, or smaller where the screen's available area is smaller,
  // wholly inside that area.
  void showWithinScreen();

 signals:
  void recolourRequested();

 private:
  void showStatus();
  void askForExport();

  MapPicture& picture_;
  MapView* view_;
  QAction* recolour_;
  QString message_;
};

}  // namespace tintora
