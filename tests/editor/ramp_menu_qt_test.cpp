// The ramp's transforms from the graph's context menu, driven as a user would: the menu, its
// dialogs and the log scale's choice on data that reach 0.
#include "editor/ramp_menu_qt.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "editor_window_fixture.h"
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

}  // namespace
}  // namespace tintora::testing
