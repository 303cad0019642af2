// The map window's actions, found and driven by the action sweep: its tool bar, its menus, the view's
// keys and clicks, each export dialog cancelled and answered.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "hostapp/map_exchange.h"
#include "hostapp/map_test_support.h"
#include "hostapp/map_view.h"
#include "hostapp/map_window.h"
#include "support_qt/action_sweep.h"

namespace tintora {

namespace {

using testing::ActionSweep;
using testing::SweepAction;
using testing::SweepStep;

// The view takes keys and clicks of its own: zoom, the whole map, a double click.
std::vector<SweepAction> viewActions(QWidget* window) {
  std::vector<SweepAction> out;
  QPointer<QWidget> win(window);
  auto* view = window->findChild<MapView*>();
  // Without a map view in the window there is nothing to add, so the list comes back empty.
  if (!view) return out;
  // The actions keep the view's path and look it up again each time, so a view that has gone gives
  // a null widget and the action is skipped, not run on a dangling pointer.
  const QString path = testing::pathIn(view, window);
  const auto shown = [win, path] {
    QWidget* w = win ? testing::findByPath(win, path) : nullptr;
    return w && w->isVisible();
  };
  for (const auto& [name, key] : std::vector<std::pair<QString, Qt::Key>>{
           {"+", Qt::Key_Plus}, {"-", Qt::Key_Minus}, {"Home", Qt::Key_Home}}) {
    out.push_back({"key:" + path + "[" + name + "]", shown, [win, path, key] {
                     if (QWidget* w = testing::findByPath(win, path)) QTest::keyClick(w, key);
                   }});
  }
  out.push_back({"double-click:" + path, shown, [win, path] {
                   if (QWidget* w = testing::findByPath(win, path)) QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center());
                 }});
  return out;
}

}  // namespace

TEST(MapSweep, EveryActionOfTheMapWindowRuns) {
  // The export dialog opens in the working folder: a folder of the test's own.
  QTemporaryDir folder;
  // The working folder belongs to the whole process, so it is kept here and put back at the end
  // for the tests that follow.
  const QString workingBefore = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  MapLayer layer = testing::fixtureLayer();
  MapPicture picture(layer);
  MapWindow window(picture);
  // Each row is an object's number, counted from 1, and its colour as a decimal RGB value:
  // 16711680 is 0xFF0000, so the first object is red, the second green and the third blue.
  window.setColours(readColours("1.00,16711680.00\r\n2.00,65280.00\r\n3.00,255.00\r\n", layer).colours);
  window.showWithinScreen();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QSignalSpy recolours(&window, &MapWindow::recolourRequested);

  ActionSweep sweep;
  sweep.extraActions = viewActions;
  int recoloursBefore = 0;
  // The spy's count grows over the whole sweep, so each step is judged by the difference: 2 before
  // and 3 after means this step asked once.
  sweep.before = [&](SweepStep&) { recoloursBefore = int(recolours.count()); };
  // A failed ASSERT in here leaves only this lambda, not the test.
  sweep.after = [&](SweepStep& step) {
    SCOPED_TRACE((step.window + "/" + step.action + ": " + step.notes.join("; ")).toStdString());
    EXPECT_TRUE(window.isVisible()) << "the map window went away";
    EXPECT_EQ(recolours.count() - recoloursBefore, step.action == "action:recolour" ? 1 : 0)
        << "Recolour… asks for one run, nothing else asks for any";
    // A step that named no files skips this loop. The pattern leaves the extension open and the
    // check below goes by the one found.
    for (const QString& name : step.names) {
      QDirIterator files(folder.path(), {name + ".*"}, QDir::Files);
      if (step.cancelledAfter) {
        EXPECT_FALSE(files.hasNext()) << "a cancelled export wrote " << name.toStdString();
        continue;
      }
      ASSERT_TRUE(files.hasNext()) << "nothing written for " << name.toStdString();
      const QString path = files.next();
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
      const QByteArray bytes = file.readAll();
      const bool reads = path.endsWith(".png")   ? !QImage::fromData(bytes).isNull()
                         : path.endsWith(".svg") ? bytes.contains("<svg")
                                                 : bytes.startsWith("label,");
      EXPECT_TRUE(reads) << path.toStdString() << " does not read back as what its name says";
    }
  };
  // Both hooks must be set by now, as they do the checking while the sweep runs.
  sweep.run(&window);
  std::printf("action sweep: %s\n", qPrintable(sweep.counts()));
  if (qEnvironmentVariableIsSet("TINTORA_SWEEP_LIST")) std::printf("%s\n", qPrintable(sweep.doneList()));
  ::testing::Test::RecordProperty("actions", sweep.counts().toStdString());
  // Joined into one string, so that a failure prints the actions themselves.
  EXPECT_EQ(sweep.unreached().join("\n").toStdString(), "") << "actions the sweep found but could not reach";
  // A sweep that found nothing would pass every check above; these minimums stop that.
  EXPECT_GE(sweep.driven["map"], 3) << "the tool bar's actions at least";
  EXPECT_GT(sweep.answered["file dialog"], 0) << "Export… was never answered";
  // Done before the temporary folder is removed on leaving the scope, so the process does not
  // stand in a deleted folder.
  QDir::setCurrent(workingBefore);
}

}  // namespace tintora
