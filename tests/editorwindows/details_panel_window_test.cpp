#include "editorwindows/details_panel_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <array>
#include <random>

#include "controls/color_picker_widget.h"
#include "editor/color_bar_view.h"
#include "editorwindows/editor_window_fixture.h"
#include "lut/channels_qt.h"

namespace tintora {
namespace {

using DetailsPanelTest = testing::EditorWindowFixture;

// Four classes of hard edges from 0.01 to 0.4, a tenth apart, in the given colours.
LutTable fourClasses(const std::array<int32_t, 4>& colours) {
  LutTable ramp;
  for (int k = 0; k < 4; ++k) ramp.push_back(LutEntry::stop(0.01f + 0.1f * k, kNone, colours[k], 0));
  ramp.push_back(LutEntry::stop(0.4f, kNone, colours[3], 0));
  return ramp;
}

int32_t rgb(int r, int g, int b) {
  return r | (g << 8) | (b << 16);
}

TEST_F(DetailsPanelTest, TheToggleAndCtrlDOpenThePanelBesideAnUnchangedWindow) {
  DetailsPanelWindow* details = window.details();
  ASSERT_NE(details, nullptr);
  const QSize designed = window.size();
  EXPECT_FALSE(details->isVisible());
  QTest::mouseClick(window.findChild<QToolButton*>("DetailsToggle"), Qt::LeftButton);
  EXPECT_TRUE(details->isVisible()) << "the toggle opens the details";
  EXPECT_EQ(window.size(), designed);
  QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier);
  EXPECT_FALSE(details->isVisible()) << "Ctrl+D closes them";
  EXPECT_EQ(window.size(), designed);
}

TEST_F(DetailsPanelTest, IntervalTableCountsAddUpAndWarningsShowACloseDeuteranopePair) {
  hundredthsData();
  // Dark blue, then a red and an olive green of one lightness, then light yellow.
  editor.SetLutTable(fourClasses({rgb(30, 40, 120), rgb(200, 90, 40), rgb(120, 130, 40), rgb(250, 240, 180)}));
  window.toggleDetails();
  QAbstractItemModel* table = window.details()->findChild<QTableView*>("Intervals")->model();
  ASSERT_EQ(table->rowCount(), 4);
  double sum = 0;
  for (int k = 0; k < 4; ++k) sum += table->data(table->index(k, 3)).toString().toDouble();
  EXPECT_EQ(sum, editor.objectTotal()) << "the interval table's objects add up to every object";
  // The checks follow the panel's first frame. (QTRY_ macros report to QTest, not to this runner.)
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return window.details()->warnings().join('\n').contains("Classes 2 and 3 look alike with Deuteranopia");
  })) << window.details()->warnings().join('\n').toStdString();

  editor.Graph_MouseUp(LutEditor::kLeftButton, 0, 0.05f, 0);  // the panel follows the edits
  EXPECT_TRUE(QTest::qWaitFor([&] { return table->rowCount() == 5; })) << table->rowCount();
}

TEST_F(DetailsPanelTest, WarningsShowOneGreyAndANoDataColourThatFollowsItsSwatch) {
  hundredthsData();
  // Four RdBu classes centred on 0.2: the two either side print as one grey.
  editor.SetLutTable(
      fourClasses({rgb(0xca, 0x00, 0x20), rgb(0xfd, 0xdb, 0xc7), rgb(0xd1, 0xe5, 0xf0), rgb(0x05, 0x71, 0xb0)}));
  editor.setNoDataColor(rgb(0xc8, 0x00, 0x22));  // all but the first class's red
  window.toggleDetails();
  auto shown = [&](const char* text) { return window.details()->warnings().join('\n').contains(text); };
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown("Classes 2 and 3 print as one grey"); }))
      << window.details()->warnings().join('\n').toStdString();
  EXPECT_TRUE(shown("The no-data colour looks like class 1")) << window.details()->warnings().join('\n').toStdString();
  editor.setNoDataColor(rgb(0, 0, 0));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("looks like class 1"); }))
      << "a new no-data colour is checked again: " << window.details()->warnings().join('\n').toStdString();
}

// At the panel's default width every column is in view and the widest share, "100.0 %", fits. (A
// screen without room beside the editor narrows the panel; the offscreen screen under Wine does.)
TEST_F(DetailsPanelTest, TheIntervalTableFitsItsDefaultWidth) {
  window.toggleDetails();
  window.details()->resize(window.details()->preferredSize());
  auto* view = window.details()->findChild<QTableView*>("Intervals");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible() && view->width() > 0; }, 5000))
      << "the interval table is not shown";
  ASSERT_EQ(view->model()->data(view->model()->index(0, 4)).toString(), "100.0 %");
  QHeaderView* header = view->horizontalHeader();
  EXPECT_LE(header->length(), view->viewport()->width()) << "a column runs past the table's right edge";
  for (int column = 0; column < 5; ++column) {
    SCOPED_TRACE(column);
    const QString widest =
        column == 4 ? QString("100.0 %") : view->model()->data(view->model()->index(0, column)).toString();
    const QString caption = view->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_GE(header->sectionSize(column), view->fontMetrics().horizontalAdvance(widest) + 6);
    EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(caption) + 6)
        << caption.toStdString();
  }
}

TEST_F(DetailsPanelTest, ThePreviewChoiceShowsTheColoursAsADeuteranopeSeesThem) {
  window.toggleDetails();
  auto* choice = window.details()->findChild<QComboBox*>("Preview");
  ASSERT_NE(choice, nullptr);
  colours.dialogs.choice = rgb(255, 0, 0);
  QTest::mouseClick(graph, Qt::LeftButton, {}, tabCenter(0));  // both stops red
  QTest::mouseClick(graph, Qt::LeftButton, {}, tabCenter(1));
  choice->setCurrentIndex(2);
  emit choice->activated(2);
  EXPECT_EQ(editor.preview(), Vision::Deuteranopia);
  EXPECT_TRUE(window.windowTitle().contains("preview")) << "a preview is marked as one";
  const QColor shown = window.colorBar()->colorAt(window.colorBar()->contentsRect().width() / 2.0);
  EXPECT_EQ(shown, qColorOf(simulateVision(rgb(255, 0, 0), Vision::Deuteranopia)));
  EXPECT_EQ(editor.row(1).GetColor(), rgb(255, 0, 0)) << "the stored colour stays";
  EXPECT_FALSE(editor.history().canRedo());
}

// The previews follow the edits: each strip shows the ramp's colours as its reader sees them.
TEST_F(DetailsPanelTest, ThePreviewStripsFollowARecolouredRamp) {
  window.toggleDetails();
  auto* previews = window.details()->findChild<QWidget*>("RampPreviews");
  ASSERT_NE(previews, nullptr);
  // The middle of the strip of a vision (the strips are 22 pixels tall, after a 100-pixel label).
  auto shown = [&](int strip) {
    return previews->grab().toImage().pixelColor(100 + (previews->width() - 100) / 2, 22 * strip + 11);
  };
  EXPECT_EQ(shown(0), qColorOf(BlendColor(0, 0xFFFFFF, 0.5f))) << "the default ramp's middle grey";
  colours.dialogs.choice = rgb(255, 0, 0);
  QTest::mouseClick(graph, Qt::LeftButton, {}, tabCenter(0));  // both stops red
  QTest::mouseClick(graph, Qt::LeftButton, {}, tabCenter(1));
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown(0) == QColor(255, 0, 0); }))
      << shown(0).name().toStdString() << ": the previews keep the colours they had";
  EXPECT_EQ(shown(2), qColorOf(simulateVision(rgb(255, 0, 0), Vision::Deuteranopia)));
  EXPECT_EQ(shown(4), qColorOf(simulateVision(rgb(255, 0, 0), Vision::Greyscale)));
}

// A drag step repaints only the rows of the two intervals beside the moved stop and the preview
// columns that changed: what reaches the screen must be what a whole repaint (and, for the
// previews, a panel built afresh) draws.
TEST_F(DetailsPanelTest, ADragStepShowsWhatAWholeRepaintDraws) {
  std::mt19937 random(34);
  const auto valueOf = [](int i) { return i < 300 ? i : i == 300 ? 375.0f : i + 150.0f; };
  CellTable data(1, 600, 1, 2);
  for (int i = 1; i <= 600; ++i) {
    data.at(i, 1) = Cell(static_cast<double>(valueOf(i - 1)));
    data.at(i, 2) = Cell(static_cast<double>(1 + i % 5));
  }
  control.SetValues(data, -1, 2);
  LutTable table;
  for (int i = 0; i < 600; ++i)
    table.push_back(LutEntry::stop(valueOf(i), static_cast<uint8_t>(i % 6), random() & 0xFFFFFF, 0));
  editor.SetLutTable(table);
  window.toggleDetails();
  DetailsPanelWindow* details = window.details();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(details));
  auto* intervals = details->findChild<QTableView*>("Intervals");
  intervals->scrollTo(intervals->model()->index(299, 0), QAbstractItemView::PositionAtCenter);
  DetailsPanelWindow fresh(editor, editor, &window);
  fresh.resize(details->size());
  const auto onScreen = [&](const QWidget* w) {
    const QPixmap shown = details->screen()->grabWindow(details->winId());
    return shown.toImage()
        .copy(QRect(w->mapTo(details, QPoint(0, 0)), w->size()))
        .convertToFormat(QImage::Format_RGB32);
  };
  const auto drawn = [](QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const int middle = 300;
  QTest::mousePress(graph, Qt::RightButton, Qt::ShiftModifier, tabCenter(middle));
  ASSERT_EQ(editor.dragIndex(), middle);
  for (float value : {330.0f, 440.0f, 300.5f, 449.0f, 375.0f}) {
    SCOPED_TRACE(value);
    QTest::mouseMove(graph, pointAt(value));
    ASSERT_EQ(editor.loneMove().index, middle);
    QTest::qWait(40);  // the previews follow at most once a frame
    EXPECT_EQ(onScreen(intervals->viewport()), drawn(intervals->viewport()));
    // On a loaded machine the frame's timer may come later than the wait: give it time, as no other
    // repaint follows that could hide a wrong one.
    for (const char* name : {"RampPreviews", "LightnessProfile"}) {
      QWidget* shown = details->findChild<QWidget*>(name);
      QWidget* whole = fresh.findChild<QWidget*>(name);
      EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(shown) == drawn(whole); }, 2000)) << name;
    }
  }
  QTest::mouseRelease(graph, Qt::RightButton, Qt::ShiftModifier, pointAt(375));
}

}  // namespace
}  // namespace tintora
