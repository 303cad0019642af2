#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "editor/editor_view.h"
#include "editorwindows/colour_checks.h"
#include "legend/legend.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QVBoxLayout;

namespace tintora {

class IntervalTableView;
class RampPreviews;
class LightnessProfile;

// The details beside the editor's window: the interval table (range, colour, method, objects,
// share), the ramp as each dichromacy and a greyscale print see it, the L* profile along the data
// range, the warnings of the colour checks and the preview choice. A tool window of its own, so the
// editor keeps its designed size and layout; it is rebuilt from the editor at most once per pass of
// the event loop while it is shown.

class DetailsPanelWindow : public QWidget {
  Q_OBJECT
 public:
  // Shows what `editor` holds; its one command is the preview choice.
  DetailsPanelWindow(const EditorView& editor, PreviewCommand& preview, QWidget* owner);
  // Its size where the screen has room (the editor narrows it on a small screen): the designed size,
  // widened where the face it is shown in needs more for the interval table's columns.
  static constexpr QSize kDesignedSize{420, 560};
  QSize preferredSize() const { return preferredSize_; }

  // The editor's change report; cheap until the panel is shown.
  void modelChanged(unsigned what);
  // The texts of the warnings shown now (they follow the edits after a pause).
  QStringList warnings() const;
  // "Copy legend": the legend's picture and its table (tab-separated) on the clipboard.
  void copyLegend();
  // "Save legend…": asks for a name, then saveLegendAs.
  void saveLegend();
  // The legend (titled and with the unit typed beside the buttons) as an SVG drawing, a PNG picture
  // or (.csv) its table, by the name's extension (SVG when it is none of these); a failure is reported titled "SaveLegend" and leaves the file as it was.
  void saveLegendAs(const std::string& path);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The numbers in the user's separator, with the title and unit typed.
  LegendOptions legendOptions() const;
  QSize preferredSize_ = kDesignedSize;
  void buildIntervalTable(QVBoxLayout* layout);
  void buildLegendFields(QVBoxLayout* layout);
  void refresh();
  void schedulePreviews();
  void refreshWarnings();

  const EditorView& model_;
  PreviewCommand& previewCommand_;
  IntervalTableView* intervals_;
  RampPreviews* previews_;
  LightnessProfile* profile_;
  QLabel* warnings_;
  QLabel* totals_;
  QLineEdit* legendTitle_;
  QLineEdit* legendUnit_;
  QComboBox* preview_;
  bool pending_ = false;
  std::vector<int> movedIntervals_;  // rows to repaint at the next refresh
  bool allIntervals_ = true;
  QTimer* warningsTimer_;
  ColourChecker checker_;  // keeps what it measured, so checking after a drag is quick
  QTimer* previewsTimer_;
  QElapsedTimer previewsShown_;  // since the previews last followed the edits
};

}  // namespace tintora
