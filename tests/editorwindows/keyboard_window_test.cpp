#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <map>

#include "browser/lut_browser_window.h"
#include "colour/color_dialog_window.h"
#include "editor/color_bar_view.h"
#include "editorwindows/classes_window.h"
#include "editorwindows/details_panel_window.h"
#include "editorwindows/editor_window_fixture.h"
#include "host/startup_model.h"
#include "host/startup_window.h"

namespace tintora {
namespace {

using KeyboardTest = testing::EditorWindowFixture;

// The letter after a single '&', lower-cased; null when the caption names no key.
QChar accessKey(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i)
    if (caption[i] == '&') {
      if (caption[i + 1] != '&') return caption[i + 1].toLower();
      ++i;
    }
  return QChar();
}

// Every caption with a letter names a key, and no two name the same one.
void expectUniqueKeys(const QString& where, const QStringList& captions) {
  std::map<QChar, QString> seen;
  for (const QString& caption : captions) {
    if (!caption.contains(QRegularExpression("\\w"))) continue;  // a sign alone, as the details toggle's »
    const QChar key = accessKey(caption);
    EXPECT_FALSE(key.isNull()) << where.toStdString() << ": no access key in \"" << caption.toStdString() << "\"";
    if (key.isNull()) continue;
    EXPECT_FALSE(seen.count(key)) << where.toStdString() << ": \"" << caption.toStdString() << "\" and \""
                                  << seen[key].toStdString() << "\" share Alt+" << QString(key).toStdString();
    seen[key] = caption;
  }
}

QStringList captionsOf(QWidget* window) {
  QStringList captions;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->window() == window && !button->text().isEmpty()) captions << button->text();
  return captions;
}

// The entries of the context menu a right click on `view` opens, read while it is open.
QStringList menuCaptions(QWidget* view, QPoint at) {
  QStringList captions;
  QTimer::singleShot(0, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* action : menu->actions())
        if (!action->isSeparator()) captions << action->text();
      menu->close();
    }
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
  QApplication::sendEvent(view, &event);
  return captions;
}

// Tintora's own windows and menus: every button, check box, radio button and menu entry has an
// access key of its own within its window, and the captions read as designed.
TEST_F(KeyboardTest, EveryCaptionHasAnAccessKeyOfItsOwnInItsWindow) {
  hundredthsData();
  window.toggleDetails();
  window.openClasses();
  ColorDialogWindow colour;
  LutBrowserWindow browser;
  MILut startupModel;
  StartupWindow startup(startupModel);
  const std::pair<QString, QWidget*> windows[] = {{"editor", &window},           {"details", window.details()},
                                                  {"classes", window.classes()}, {"colour window", &colour},
                                                  {"browser", &browser},         {"start-up window", &startup}};
  for (const auto& [name, w] : windows) {
    ASSERT_NE(w, nullptr) << name.toStdString();
    const QStringList captions = captionsOf(w);
    EXPECT_FALSE(captions.isEmpty()) << name.toStdString();
    expectUniqueKeys(name, captions);
  }
  const QStringList editorCaptions = captionsOf(&window).replaceInStrings("&", "");
  EXPECT_EQ(editorCaptions.filter(QRegularExpression("\\w")).join('|').toStdString(),
            "Reset|Cancel|OK|Individual values|Classes\xe2\x80\xa6");
  const QStringList graphMenu = menuCaptions(graph, pointAt(0.2));
  EXPECT_GE(graphMenu.size(), 6) << graphMenu.join('|').toStdString();
  expectUniqueKeys("the graph's menu", graphMenu);
  auto* bar = window.findChild<ColorBarView*>("ColorBar");
  ASSERT_NE(bar, nullptr);
  const QStringList previewMenu = menuCaptions(bar, bar->rect().center());
  EXPECT_GE(previewMenu.size(), 2);
  expectUniqueKeys("the colour bar's menu", previewMenu);
}

// Alt and the key press the control, wherever the focus is in the window, a value box too.
TEST_F(KeyboardTest, AltAndTheKeyPressTheControl) {
  hundredthsData();
  auto* individual = window.findChild<QCheckBox*>("Indiv");
  auto* reset = window.findChild<QPushButton*>("Command1");
  ASSERT_TRUE(individual && reset);
  for (QWidget* focus : {static_cast<QWidget*>(graph), static_cast<QWidget*>(valueBox(0))}) {
    ASSERT_NE(focus, nullptr);
    focus->setFocus();
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(individual), static_cast<QAbstractButton*>(reset)}) {
      SCOPED_TRACE(button->text().toStdString());
      QSignalSpy clicked(button, &QAbstractButton::clicked);
      QTest::keyClick(&window, accessKey(button->text()).toLatin1(), Qt::AltModifier);
      EXPECT_TRUE(clicked.count() == 1 || clicked.wait(2000));
    }
  }
}

// Enter presses OK, but not from a value box being typed in: there it takes the typed value, as
// leaving the box does.
TEST_F(KeyboardTest, EnterPressesOkExceptInAValueBoxWhereItTakesTheValue) {
  QTest::mouseClick(graph, Qt::LeftButton, {}, pointAt(50));
  auto* ok = window.findChild<QPushButton*>("OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->isDefault());
  QSignalSpy pressed(ok, &QPushButton::clicked);
  QLineEdit* box = valueBox(1);
  ASSERT_NE(box, nullptr);
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, "500");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(pressed.count(), 0) << "Enter in a value box pressed OK";
  EXPECT_TRUE(box->hasFocus());
  EXPECT_EQ(editor.row(1).GetValue(), 199) << "Enter takes the typed value, checked as on leaving the box";
  EXPECT_EQ(box->text(), "199");
  window.findChild<QCheckBox*>("Indiv")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(pressed.count(), 1) << "Enter elsewhere in the editor presses OK";
}

// Tab goes down the rows' column first (the rows, then Individual values below them), then down
// the graph's side, ending at OK, and from there back to the rows.
TEST_F(KeyboardTest, TabFollowsTheLayout) {
  QStringList order;
  QWidget* start = window.findChild<QWidget*>("Indiv");
  ASSERT_NE(start, nullptr);
  QWidget* w = start;
  do {
    if (w->focusPolicy() & Qt::TabFocus && w->isVisible() && w->isEnabled() && !w->objectName().isEmpty())
      order << w->objectName();
    w = w->nextInFocusChain();
  } while (w != start && order.size() < 60);
  const QStringList expected = {"Indiv",       "cmdClasses", "DetailsToggle", "Graph",  "Xtxt",
                                "OpenBrowser", "cmdSave",    "Command1",      "Cancel", "OK"};
  EXPECT_EQ(order.mid(0, expected.size()).join(' ').toStdString(), expected.join(' ').toStdString());
  // Past OK the chain comes back to the rows, before NO DATA.
  const qsizetype okAt = order.indexOf("OK");
  ASSERT_GE(okAt, 0);
  EXPECT_TRUE(order.mid(okAt + 1).contains("cmbMethod")) << order.join(' ').toStdString();
  EXPECT_FALSE(order.mid(0, okAt).contains("cmbMethod")) << order.join(' ').toStdString();
}

}  // namespace
}  // namespace tintora
