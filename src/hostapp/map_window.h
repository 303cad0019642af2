#pragma once

#include <QMainWindow>
#include <cstdint>
#include <vector>

namespace tintora {

class MapPicture;
class MapView;

// The map host's window: the map view, a tool bar with "Recolour…" (which asks for another run of
// Tintora) and a status line with the counts and the last outcome.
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
  // "3218 objects coloured, 33 without shape, 12 without value"
  QString countsText() const;

 signals:
  void recolourRequested();

 private:
  void showStatus();

  MapPicture& picture_;
  MapView* view_;
  QAction* recolour_;
  QString message_;
};

}  // namespace tintora
