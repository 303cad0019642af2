// The ramp's transforms from the graph's context menu, driven as a user would: the menu, its
// dialogs and the log scale's choice on data that reach 0.
#include "editorwindows/ramp_menu_qt.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "editor/color_bar_view.h"
#include "editorwindows/editor_window_fixture.h"
#include "lut/color_eval.h"

namespace tintora::testing {
namespace {

using RampMenuTest = EditorWindowFixture;

// Acts on the top-level widget of that name once it shows (menus and dialogs run their own loops).
void whenShown(const QString& name, std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == name && w->isVisible()) {
        timer->stop();
        timer->deleteLater();
        act(w);
        return;
      }
    }
  });
  timer->start(10);
}

// Opens the graph's menu over a value and picks the entry.
void pick(GraphView* graph, QPoint at, const char* entry) {
  whenShown("graphMenu", [entry](QWidget* menu) {
    QAction* action = menu->findChild<QAction*>(entry);
    ASSERT_NE(action, nullptr) << "the graph's menu has no entry " << entry;
    // As a click does: the menu closes, then the entry runs.
    menu->hide();
    action->trigger();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, graph->mapToGlobal(at));
  QApplication::sendEvent(graph, &event);
}

int32_t colourAt(const LutEditor& editor, float value) {
  const LutTable& t = editor.lutTable();
  return LutEvaluator(t, computeStopSpans(t), -1).colorAt(value);
}

TEST_F(RampMenuTest, ReverseFromTheMenuIsOneUndoStep) {
  const std::size_t steps = editor.history().steps();
  pick(graph, pointAt(100), "actReverse");
  EXPECT_EQ(colourAt(editor, 0), 0xFFFFFF) << "Reverse did not put white at the first stop";
  EXPECT_EQ(colourAt(editor, 200), 0);
  EXPECT_EQ(editor.history().steps(), steps + 1);
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(colourAt(editor, 0), 0);
}

TEST_F(RampMenuTest, BlendInOffersTheIntervalUnderThePointerAndTheWholeRamp) {
  whenShown("blendDialog", [](QWidget* dialog) {
    EXPECT_EQ(dialog->findChild<QSpinBox*>("spnFirstInterval")->value(), 1);
    dialog->findChild<QComboBox*>("cmbSpace")->setCurrentIndex(0);  // CIELAB
    QTest::mouseClick(dialog->findChild<QPushButton*>("cmdWholeRamp"), Qt::LeftButton);
    static_cast<QDialog*>(dialog)->accept();
  });
  pick(graph, pointAt(50), "actBlend");
  // CIELAB's middle of black and white is L* 50, grey 119.
  EXPECT_NEAR(ColorRed(colourAt(editor, 100)), 119, 1);
  EXPECT_GT(editor.rowCount(), 2);
}

// The interval the dialog offers first is the one evaluation gives the value under the pointer,
// the last stop's own value included; outside the stops it offers them all.
TEST_F(RampMenuTest, BlendInOffersTheIntervalThatEvaluationGivesThePointer) {
  const QPoint nearEnd = pointAt(190);
  const float last = valueAtPoint(nearEnd);
  editor.SetLutTable({LutEntry::stop(0, kNone, 0, 0), LutEntry::stop(100, kNone, 0x808080, 0),
                      LutEntry::stop(last, kNone, 0xFFFFFF, 0)});
  ASSERT_EQ(valueAtPoint(nearEnd), editor.lutTable().back().value) << "the point must lie on the last stop";
  const struct {
    QPoint at;
    int first, last;
  } cases[] = {{pointAt(50), 1, 1}, {pointAt(150), 2, 2}, {nearEnd, 2, 2}, {nearEnd + QPoint(3, 0), 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at.x());
    int first = 0, lastOffered = 0;
    whenShown("blendDialog", [&](QWidget* dialog) {
      first = dialog->findChild<QSpinBox*>("spnFirstInterval")->value();
      lastOffered = dialog->findChild<QSpinBox*>("spnLastInterval")->value();
      static_cast<QDialog*>(dialog)->reject();
    });
    pick(graph, c.at, "actBlend");
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(lastOffered, c.last);
  }
}

// The default data hold 0: Log10 asks what to do instead, and starting at the smallest value above 0
// keeps the first colour below it.
TEST_F(RampMenuTest, LogOnDataReachingZeroOffersTheTwoChoices) {
  whenShown("scaleDialog", [](QWidget* dialog) {
    dialog->findChild<QComboBox*>("cmbScale")->setCurrentIndex(0);  // Log10
    static_cast<QDialog*>(dialog)->accept();
  });
  whenShown("logChoice", [](QWidget* box) {
    EXPECT_NE(box->findChild<QPushButton*>("cmdSymlog"), nullptr);
    QPushButton* positive = box->findChild<QPushButton*>("cmdSmallestPositive");
    ASSERT_NE(positive, nullptr);
    QTest::mouseClick(positive, Qt::LeftButton);
  });
  pick(graph, pointAt(50), "actScale");
  EXPECT_EQ(colourAt(editor, 50), 0);
  EXPECT_EQ(colourAt(editor, 100), 0);
  EXPECT_NEAR(ColorRed(colourAt(editor, 141.42f)), 128, 1.5);
  EXPECT_EQ(colourAt(editor, 200), 0xFFFFFF);
}

// On data above 0 the value axis can be logarithmic: decades stand equally wide, the colour bar
// follows, and a click adds its stop at the value under the pointer on that axis.
TEST_F(RampMenuTest, TheLogValueAxisMapsTheMouseThroughIt) {
  CellTable pairs(1, 4, 1, 2);
  const double values[] = {1, 10, 100, 1000};
  for (int i = 1; i <= 4; ++i) {
    pairs.at(i, 1) = Cell(values[i - 1]);
    pairs.at(i, 2) = Cell(3.0);
  }
  control.SetValues(pairs, -1, 2);
  pick(graph, pointAt(500), "actLogAxis");
  ASSERT_TRUE(graph->logAxis()) << "the menu's Log value axis did not switch the axis";
  const GraphLayout l = graph->layout();
  EXPECT_NEAR(l.pixelX(10) - l.pixelX(1), l.pixelX(1000) - l.pixelX(100), 1e-9);
  EXPECT_NEAR(l.valueAt(l.pixelX(31.6)), 31.6, 1e-9);
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(31.6));
  ASSERT_EQ(editor.rowCount(), 3);
  EXPECT_NEAR(editor.row(1).GetValue(), 31.6, 31.6 * 0.02);
  // The bar shows, a third of the way along, the colour of 10.
  const double barX = l.pixelX(10) * window.colorBar()->contentsRect().width() / graph->contentsRect().width();
  EXPECT_NEAR(window.colorBar()->colorAt(barX).red(), ColorRed(colourAt(editor, 10)), 3);
  pick(graph, pointAt(500), "actLogAxis");
  EXPECT_FALSE(graph->logAxis());
}

}  // namespace
}  // namespace tintora::testing
