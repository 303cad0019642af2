// The whole program in its real windows, every action a user can reach driven by the sweep: from the
// start-up on the exchange files through the editor, the browser, the colour window and the system's
// colour dialog, the Classes and Details windows, to OK and Cancel. The program's own services, but
// for the host (an automation server in the test) and the end of the program (recorded).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "browser/browser_service_qt.h"
#include "browser/lut_browser_window.h"
#include "colour/colour_dialog_factory_qt.h"
#include "colour/mouse_capture_qt.h"
#include "controls/color_picker_widget.h"
#include "editor/graph_view.h"
#include "editorwindows/editor_window.h"
#include "editorwindows/editor_window_service_qt.h"
#include "host/startup_model.h"
#include "host/startup_window.h"
#include "ramps/ramp_files.h"
#include "support/fakes.h"
#include "support_qt/action_sweep.h"
#include "util/bridge_qt.h"
#include "util/services_qt.h"
#ifdef _WIN32
#include <windows.h>

#include "colour/screen_service_win32.h"
#include "colour/system_color_dialog_win32.h"
#include "util/file_dialog_win32.h"
#else
#include "colour/screen_service_qt.h"
#include "colour/system_color_dialog_qt.h"
#include "util/file_dialog_qt.h"
#endif

namespace tintora {
namespace {

using testing::ActionSweep;
using testing::Answer;
using testing::SweepAction;
using testing::SweepStep;

// 40 values, their counts 1 to 5, and one map object for each.
void writeExchange(const testing::FakeServices& env) {
  // i = 1 gives "5,2" and "5,101", i = 5 gives "25,1" and "25,105", and i = 40 gives "200,1" and
  // "200,140". Each object number occurs once, so the export has one line for each of the 40.
  std::string col, lut;
  for (int i = 1; i <= 40; ++i) {
    col += std::to_string(i * 5) + "," + std::to_string(i % 5 + 1) + "\r\n";
    lut += std::to_string(i * 5) + "," + std::to_string(100 + i) + "\r\n";
  }
  env.write("col.tmp", col);
  env.write("lut.tmp", lut);
}

#ifdef _WIN32
// As the program does: the system's colour dialog wants the owner's native window.
class NativeOwnerColorDialog : public SystemColorDialog {
 public:
  bool choose(WindowRef owner, bool centreOnOwner, int32_t& color, CustomColors& customColors) override {
    // The owner arrives as a Qt widget and is turned into its window handle here, as the Win32
    // dialog works with handles.
    return dialog_.choose(nativeWindowOf(static_cast<QWidget*>(owner)), centreOnOwner, color, customColors);
  }

 private:
  Win32SystemColorDialog dialog_;
};

// The system's file and colour dialogs, answered as a user does: Cancel, or a name typed (and yes to
// creating it) or a colour typed, then OK.
constexpr int kFileNameEdit = 0x480, kFileNameCombo = 0x47c, kFileTypes = 0x470, kRedBox = 0x2c2;

// Looks through the top-level windows of the calling thread only, so it must run on the thread
// that opened the dialog. Gives null when no dialog is visible.
HWND nativeDialogUp() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM out) {
        // Sixteen bytes hold the class name looked for; a longer name is cut and so does not
        // match.
        char name[16] = {};
        GetClassNameA(w, name, sizeof name);
        // "#32770" is the window class Windows gives its standard dialogs and message boxes.
        if (IsWindowVisible(w) && std::string(name) == "#32770") {
          *reinterpret_cast<HWND*>(out) = w;
          // FALSE ends the enumeration at the first match; TRUE goes on to the next window.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Answers the system dialog that is up and returns true, or returns false when there is none. The
// kind of dialog is told by the controls it contains, since all of them share one window class.
// `names` counts on through the whole run, which keeps the typed file names different.
bool answerNativeDialog(Answer answer, SweepStep& step, int& names, std::map<QString, int>& answered) {
  HWND dialog = nativeDialogUp();
  if (!dialog) return false;
  const auto press = [dialog](int button) {
    // Posted, not sent: the call returns at once and the dialog handles the press in its own
    // message loop, as if its button had been clicked.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
  };
  // A question that follows a file dialog. It is not counted as an answer of its own, so
  // step.answered stays as it was.
  if (GetDlgItem(dialog, IDYES)) {
    press(IDYES);  // "create it?"
  } else if (GetDlgItem(dialog, kFileTypes)) {
    step.answered = true;
    ++answered["system file dialog"];
    if (answer == Answer::Cancel) {
      press(IDCANCEL);
    } else {
      // Gives sweep-1, sweep-2 and so on, without an extension. Opening a file uses up a number
      // too, though its name is not typed then.
      const std::string name = "sweep-" + std::to_string(++names);
      char title[256] = {};
      GetWindowTextA(dialog, title, sizeof title);
      // The title decides the direction: with "ramp" in it the dialog opens a file and gets the
      // sample ramp, otherwise it saves under the new name.
      const bool opening = std::string(title).find("ramp") != std::string::npos;
      const std::string typed = opening ? stdText(QDir::toNativeSeparators(
                                              QDir(qText(programFolder())).filePath("sample-ramp.lut")))
                                        : name;
      // Only names to be written are noted; the check after the step looks for a file for each of
      // them.
      if (!opening) step.names << qText(name);
      // The name box has one of two control numbers, depending on the form of the dialog, so the
      // one present is used.
      const int box = GetDlgItem(dialog, kFileNameEdit) ? kFileNameEdit : kFileNameCombo;
      SetDlgItemTextA(dialog, box, typed.c_str());
      press(IDOK);
    }
  } else if (GetDlgItem(dialog, kRedBox)) {
    step.answered = true;
    ++answered["system colour dialog"];
    if (answer == Answer::Confirm) {
      // Three neighbouring boxes take red, green and blue. They are filled in only for Confirm, so
      // any other answer but Cancel accepts the colour the dialog came up with.
      SetDlgItemTextA(dialog, kRedBox, "18");
      SetDlgItemTextA(dialog, kRedBox + 1, "154");
      SetDlgItemTextA(dialog, kRedBox + 2, "86");
    }
    press(answer == Answer::Cancel ? IDCANCEL : IDOK);
  } else {
    press(IDOK);  // a message of the system's
    step.notes << "a system message box was closed";
  }
  return true;
}
#endif

// The program's services as main() installs them, for the life of the test.
struct ProgramServices {
  // Each service stands before the scope that installs it. Members are destroyed in reverse order,
  // so a scope ends while its service still exists; keep the pairs in this order.
  QtMessageService messages;
  ScopedService<MessageService> messagesScope{messages};
#ifdef _WIN32
  Win32FileDialogService files{[](QWidget* window) { return NativeWindow{nativeWindowOf(window)}; }};
  Win32ScreenService screen;
  NativeOwnerColorDialog systemColours;
#else
  QtFileDialogService files;
  QtScreenService screen;
  QtSystemColorDialog systemColours;
#endif
  ScopedService<FileDialogService> filesScope{files};
  ScopedService<ScreenService> screenScope{screen};
  ScopedService<SystemColorDialog> systemColoursScope{systemColours};
  QtColourDialogFactory colourWindows;
  ScopedService<ColourDialogFactory> colourWindowsScope{colourWindows};
  QtMouseCapture capture;
  ScopedService<MouseCapture> captureScope{capture};
  QtLutBrowserService browser;
  ScopedService<LutBrowserService> browserScope{browser};
  QtEditorWindowService editorWindows;
  ScopedService<EditorWindowService> editorWindowsScope{editorWindows};
};

// Finds a top-level window by its object name, but only while it is visible; null otherwise.
QWidget* shownWindow(const char* name) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->objectName() == name) return top;
  return nullptr;
}

// Finds hidden windows too, so that the state of a window already closed can still be checked.
QWidget* anyWindow(const char* name) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == name) return top;
  return nullptr;
}

// The custom widgets that take clicks, which the widget tree shows only as widgets: the colour
// swatches, the graph's tabs and the space between them, the graph's keys on a focused tab, and the
// colour window's clickable pictures.
std::vector<SweepAction> clickables(QWidget* window) {
  std::vector<SweepAction> out;
  // Becomes null when the window is destroyed, so an action kept in the list does not hold a
  // dangling pointer.
  QPointer<QWidget> win(window);
  // Builds the test for whether an action can run now. It looks the widget up by path each time,
  // because an action may run long after the list was made and the widget may have been replaced
  // or hidden by then.
  const auto shown = [win](const QString& path) {
    return [win, path] {
      QWidget* w = win ? testing::findByPath(win, path) : nullptr;
      return w && w->isVisible() && w->isEnabled();
    };
  };
  for (auto* swatch : window->findChildren<ColorPickerWidget*>()) {
    const QString path = testing::pathIn(swatch, window);
    out.push_back({"click:" + path, shown(path), [win, path] {
                     if (QWidget* w = testing::findByPath(win, path))
                       QTest::mouseClick(w, Qt::LeftButton, {}, ColorPickerWidget::buttonRect().center());
                   }});
  }
  if (auto* graph = window->findChild<GraphView*>()) {
    const QString path = testing::pathIn(graph, window);
    // Looked up again at each use for the same reason; null when the graph is gone, which the
    // actions check before they click.
    const auto graphOf = [win, path] { return static_cast<GraphView*>(testing::findByPath(win, path)); };
    out.push_back({"click:" + path + "[tab]", shown(path), [graphOf] {
                     if (GraphView* g = graphOf()) QTest::mouseClick(g, Qt::LeftButton, {}, g->tabRect(0).center().toPoint());
                   }});
    out.push_back({"click:" + path + "[between the tabs]", shown(path), [graphOf] {
                     if (GraphView* g = graphOf()) {
                       const QRectF first = g->tabRect(0);
                       const QRectF last = g->tabRect(1);
                       // The middle between the first two tabs, halfway down the graph: with tabs
                       // centred at 20 and 520 the click lands at x = 270, clear of both.
                       const QPoint at((first.center().x() + last.center().x()) / 2, g->height() / 2);
                       QTest::mouseClick(g, Qt::LeftButton, {}, at);
                     }
                   }});
    for (const auto& [keyName, key] : std::vector<std::pair<QString, Qt::Key>>{
             {"Insert", Qt::Key_Insert}, {"Right", Qt::Key_Right}, {"Delete", Qt::Key_Delete}, {"Return", Qt::Key_Return}}) {
      out.push_back({"key:" + path + "[Tab, " + keyName + "]", shown(path), [graphOf, key] {
                       if (GraphView* g = graphOf()) {
                         // The keys act on a focused tab. Focus goes to the graph first, then Tab
                         // moves it on to a tab, and only then does the key under test follow.
                         g->setFocus();
                         QTest::keyClick(g, Qt::Key_Tab);
                         QTest::keyClick(g, key);
                       }
                     }});
    }
  }
  if (window->objectName() == "frmColorRef") {
    for (auto* label : window->findChildren<QLabel*>()) {
      // Labels count as clickable by their tool tip. Those named picPoint... and those hidden when
      // the list is made are left out.
      if (label->toolTip().isEmpty() || label->objectName().startsWith("picPoint") || !label->isVisible()) continue;
      const QString path = testing::pathIn(label, window);
      out.push_back({"click:" + path, shown(path), [win, path] {
                       if (QWidget* w = testing::findByPath(win, path)) QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
                     }});
    }
  }
  return out;
}

// A file the program wrote is there and reads back as what its extension says.
QString unreadable(const QString& path) {
  // Returns an empty text when the file is good, otherwise what is wrong with it. An empty file
  // fails whatever its extension.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return "empty or unreadable";
  const QByteArray bytes = file.readAll();
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == "png") return QImage::fromData(bytes).isNull() ? "not a PNG picture" : "";
  // Looks only for the opening tag and does not parse the drawing, whereas a PNG is decoded in
  // full.
  if (suffix == "svg") return bytes.contains("<svg") ? "" : "not an SVG drawing";
  if (suffix == "csv") return bytes.startsWith("label,") ? "" : "not the legend table";
  // Other extensions that name a ramp format are read back with the program's own reader and must
  // give at least one ramp.
  if (const auto format = rampFormatFromPath(stdText(path))) {
    const RampReadResult read = readRampFile(stdText(path), format);
    return read.ramps.empty() ? "does not read back as a ramp" : "";
  }
  // An extension that names no known format is held only to the check above, that the file is not
  // empty.
  return "";
}

// The action under way, named on the error stream should it crash the program.
char runningAction[512] = "";

// Writes from a plain buffer that was filled before the action began, so no string has to be built
// while the program is crashing.
extern "C" void nameCrashedAction(int signal) {
  const char intro[] = "\nThe action sweep crashed in: ";
  std::fwrite(intro, 1, sizeof intro - 1, stderr);
  std::fwrite(runningAction, 1, std::strlen(runningAction), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  // Puts the default handling back and raises the signal again, so that the process still ends as
  // crashed and does not run on.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// The end of the program, recorded with what ended it.
class EndRecorder : public ProgramExit {
 public:
  explicit EndRecorder(std::function<void(int)> ended) : ended_(std::move(ended)) {}
  void endProgram(int status) override {
    // Reports first, then passes the end on, so the exit recorded in the fakes counts it as well.
    ended_(status);
    previous_->endProgram(status);
  }

 private:
  std::function<void(int)> ended_;
  // Must stand before scope_: it fetches the exit installed so far. Fetched after scope_ has
  // installed this object it would be the object itself, and endProgram would call itself without
  // end.
  ProgramExit* previous_ = &use<ProgramExit>();
  ScopedService<ProgramExit> scope_{*this};
};

struct ActionSweepTest : ::testing::Test {
  void SetUp() override {
    writeExchange(env);
    // A ramp of two stops, red (255) at 0 and blue (16711680) at 1, for the actions that open a
    // file.
    env.write("sample-ramp.lut", " 255,2\r\n 0, 0, 255, 0\r\n 1, 0, 16711680, 1\r\n");
    // Kept to tell later whether a run has rewritten lut.tmp.
    exchangeBefore = env.read("lut.tmp");
  }
  // Stands before the program's services, so that those are installed over the fakes and removed
  // before them. The exit and the automation remain the fakes', where the tests read them.
  testing::FakeServices env;
  ProgramServices program;
  MILut model;
  std::string exchangeBefore;
};

}  // namespace

TEST_F(ActionSweepTest, EveryActionOfEveryWindowRunsThenOkExports) {
#ifdef _WIN32
  // The system's dialogs are real windows, which Wine can only show on a display.
  if (QGuiApplication::platformName() == "offscreen")
    GTEST_SKIP() << "the system's dialogs need a display: scripts/test.d/37-windows-sweep.sh runs this";
#endif
  // The sweep is set up here, started by a timer inside the editor's modal loop, and judged partly
  // after each action and partly once load() has returned.
  ActionSweep sweep;
  QString current;
  // False during the sweep, when any end of the program is a failure blamed on the action under
  // way; set just before OK, whose end is expected.
  bool ending = false;
  EndRecorder ends([&](int status) {
    if (!ending) ADD_FAILURE() << current.toStdString() << " ended the program with " << status;
  });
  int nativeNames = 0;
#ifdef _WIN32
  // The counter lives outside the callback, so names go on from one dialog to the next.
  sweep.answerNative = [&](Answer answer, SweepStep& step) { return answerNativeDialog(answer, step, nativeNames, sweep.answered); };
#else
  (void)nativeNames;
#endif
  sweep.rampFile = qText(env.file("sample-ramp.lut"));
  sweep.extraActions = clickables;
  // Actions the sweep leaves alone, each with its reason. The first three would end the run before
  // the other actions had their turn.
  sweep.left = {
      {"lut/button:OK", "ends the run: pressed last, and its export and host call checked"},
      {"lut/button:Cancel", "ends the run: checked in a run of its own"},
      {"lut/key:Esc", "the close box: ends the run, checked in a run of its own"},
      {"LUTBrowser/entry:DriveList[*", "goes to the machine's root, home and volumes, outside the test's folders"},
  };
  bool swept = false;
  // In place only while the sweep can run; the default handling returns after load().
  std::signal(SIGSEGV, nameCrashedAction);
  std::signal(SIGABRT, nameCrashedAction);
  // Queued before load(), which blocks while the editor is open; the callback then runs inside the
  // editor's loop.
  QTimer::singleShot(0, [&] {
    auto* editorWindow = qobject_cast<EditorWindow*>(shownWindow("lut"));
    ASSERT_NE(editorWindow, nullptr) << "the start-up opens the editor";
    LutEditor& editor = editorWindow->model();
    LutTable tableBefore;
    int32_t noDataBefore = 0;
    // Notes the state before the action, for the undo check after it.
    sweep.before = [&](SweepStep& step) {
      current = step.window + "/" + step.action;
      // Copied into the fixed buffer for the crash handler; a name longer than 511 bytes is cut,
      // not overrun.
      std::snprintf(runningAction, sizeof runningAction, "%s", qPrintable(current));
      tableBefore = editor.lutTable();
      noDataBefore = editor.noDataColor();
    };
    sweep.after = [&](SweepStep& step) {
      const std::string what = (step.window + "/" + step.action + (step.answer == Answer::Cancel ? " (cancelled)" : " (answered)") +
                                (step.notes.isEmpty() ? "" : ": " + step.notes.join("; ")))
                                   .toStdString();
      SCOPED_TRACE(what);
      if (qEnvironmentVariableIsSet("TINTORA_SWEEP_LIST") && (step.answered || !step.notes.isEmpty()))
        std::printf("  %s%s\n", what.c_str(), step.names.isEmpty() ? "" : qPrintable(" -> " + step.names.join(", ")));
      EXPECT_EQ(env.exit.ends, 0) << "the program ended";
      EXPECT_TRUE(editorWindow->isVisible()) << "the editor went away";
      // The sweep reads only the folders the test made, never the machine's own.
      if (auto* browser = qobject_cast<LutBrowserWindow*>(anyWindow("LUTBrowser"))) {
        // rfind from position 0 can match only at the very start, so 0 means that the browser's
        // folder begins with the test's folder.
        EXPECT_EQ(browser->model().folder().rfind(env.folder.folder, 0), 0u)
            << "the browser went to " << browser->model().folder();
      }
      // These keys move through the history themselves, so a further undo would take back some
      // other step and not their own change.
      const bool undoKey = step.action == "key:Ctrl+Z" || step.action == "key:Ctrl+Y" || step.action == "key:Ctrl+Shift+Z";
      const LutTable tableAfter = editor.lutTable();
      const int32_t noDataAfter = editor.noDataColor();
      // Whatever an action changes in the stops or the no-data colour must be a single undo step:
      // one undo gives both back exactly as they were.
      if (!undoKey && (tableAfter != tableBefore || noDataAfter != noDataBefore)) {
        EXPECT_TRUE(editor.undo()) << "a change that cannot be undone";
        EXPECT_TRUE(editor.lutTable() == tableBefore && editor.noDataColor() == noDataBefore)
            << "one undo does not take the change back (" << tableBefore.size() << " stops before, "
            << tableAfter.size() << " after, " << editor.lutTable().size() << " after one undo)";
        // Puts the change back, so that the sweep goes on from the state the action left.
        editor.redo();
        EXPECT_TRUE(editor.lutTable() == tableAfter) << "redo does not bring the change back";
      }
      for (const QString& name : step.names) {
        QStringList written;
        // The extension is left to the program, so any file of that name is looked for in all
        // folders below the test's own.
        QDirIterator files(qText(env.folder.folder), {name + ".*"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) written << files.next();
        // Exactly one file is right: none means the save was lost, two that it was written to two
        // places. After a cancel there must be none.
        EXPECT_EQ(written.size(), step.cancelledAfter ? 0 : 1)
            << "the file " << name.toStdString() << (step.cancelledAfter ? " was written after a cancel" : " was not written (or twice)");
        for (const QString& path : written) EXPECT_EQ(unreadable(path), "") << path.toStdString();
      }
    };
    sweep.run(editorWindow);
    // Checked after load(), so the test fails if the callback did not get through the sweep.
    swept = true;
    std::printf("action sweep: %s\n", qPrintable(sweep.counts()));
    if (qEnvironmentVariableIsSet("TINTORA_SWEEP_LIST")) std::printf("%s\n", qPrintable(sweep.doneList()));
    ::testing::Test::RecordProperty("actions", sweep.counts().toStdString());
    // Joined into one text, so that a failure prints the names of the actions and not just their
    // number.
    EXPECT_EQ(sweep.unreached().join("\n").toStdString(), "") << "actions the sweep found but could not reach";
    for (const char* window : {"lut", "Details", "Classes", "LUTBrowser", "frmColorRef"})
      EXPECT_GT(sweep.driven[window], 0) << "no action driven in " << window;
    // OK, as the program ends a run: the table exported, the host told, exit status 0.
    editorWindow->activateWindow();
    // Must be set before the click, which ends the program while it is being handled.
    ending = true;
    QTest::mouseClick(editorWindow->findChild<QPushButton*>("OK"), Qt::LeftButton);
  });
  StartupWindow window(model);
  // Returns only when the editor has closed, so the sweep and the OK are over by the next line.
  window.load();
  std::signal(SIGSEGV, SIG_DFL);
  std::signal(SIGABRT, SIG_DFL);
  ASSERT_TRUE(swept);
  EXPECT_EQ(env.exit.status, kExitDone);
  EXPECT_EQ(env.automation.allReceived(), std::vector<std::string>{"HUEPAINT.MBX G0"});
  const std::string exported = env.read("lut.tmp");
  EXPECT_NE(exported, exchangeBefore) << "OK rewrites lut.tmp";
  // Each line ends in one line feed, so 40 of them answer the 40 objects of writeExchange.
  EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), 40) << "one colour per map object";
}

// Cancel, Escape and the close box each end the run at once: exit status 0, nothing written, nobody told.
TEST_F(ActionSweepTest, CancelEscapeAndTheCloseBoxEndWithoutWritingOrTellingTheHost) {
  // Each entry pairs a name for the trace with the act that ends the run; one loop puts all three
  // through the same checks.
  const std::vector<std::pair<const char*, std::function<void(QWidget&)>>> ends = {
      {"Cancel", [](QWidget& editor) { QTest::mouseClick(editor.findChild<QPushButton*>("Cancel"), Qt::LeftButton); }},
      {"Escape", [](QWidget& editor) { QTest::keyClick(&editor, Qt::Key_Escape); }},
      {"the close box", [](QWidget& editor) { editor.close(); }},
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    // The fakes last for all three runs and their count goes on, so each run is held to one more
    // end than before it.
    const int endsBefore = env.exit.ends;
    // As in the sweep, queued first because load() blocks until the editor is left.
    QTimer::singleShot(0, [&] {
      QWidget* editor = shownWindow("lut");
      ASSERT_NE(editor, nullptr);
      end(*editor);
      // The recorded end returns: the editor's loop is left as the real end leaves the program.
      static_cast<QDialog*>(editor)->done(QDialog::Rejected);
    });
    // A new model and start-up window for each run; only the exchange files are shared, and these
    // must come through every run unchanged.
    MILut run;
    StartupWindow window(run);
    window.load();
    EXPECT_EQ(env.exit.ends, endsBefore + 1);
    EXPECT_EQ(env.exit.status, kExitDone);
    // The record covers the earlier runs too, so it has to stay empty throughout.
    EXPECT_TRUE(env.automation.allReceived().empty());
    EXPECT_EQ(env.read("lut.tmp"), exchangeBefore);
  }
}

}  // namespace tintora
