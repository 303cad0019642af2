#pragma once

// Drives every action a user can reach in the program's windows, found from the widget tree: buttons,
// QActions (through their menus, tool buttons or shortcuts), QShortcuts, context menus, combo box
// entries and list entries. Each action runs with every dialog it opens cancelled, and once more with a
// real name or colour when it opened one; the program's own dialogs it opens are swept in turn.

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCompleter>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace tintora::testing {

enum class Answer { Cancel, Confirm };

// One run of one action, as the checks after it see it.
struct SweepStep {
  QString window;  // the object name of the window the action belongs to
  QString action;  // the action's name in the sweep
  Answer answer = Answer::Cancel;
  bool answered = false;  // a file or colour dialog (the program's or the system's) was answered
  QStringList names;      // the names a confirmed file dialog was given (no folder, no extension)
  bool cancelledAfter = false;  // a dialog of the program after the name was cancelled: nothing is written
  QStringList notes;      // what the sweep met on the way, for a failure message
};

// A thing to do in a window: its name, and how to do it; `available` false when it cannot be done now
// (hidden or disabled).
struct SweepAction {
  QString name;
  std::function<bool()> available;
  std::function<void()> trigger;
};

class ActionSweep {
 public:
  // The program's windows: the sweep goes into these when they open; every other dialog is answered.
  std::function<bool(QWidget*)> isProgramWindow = [](QWidget* w) {
    return QString(w->metaObject()->className()).startsWith("tintora::") ||
           (qobject_cast<QDialog*>(w) && !qobject_cast<QFileDialog*>(w) && !qobject_cast<QColorDialog*>(w) &&
            !qobject_cast<QProgressDialog*>(w) && !qobject_cast<QMessageBox*>(w) && !w->objectName().isEmpty());
  };
  // Actions of a window the tree does not show (custom widgets that take clicks).
  std::function<std::vector<SweepAction>(QWidget* window)> extraActions;
  // Actions left alone, by "window/action" (a trailing '*' takes every action that starts so), with why.
  std::map<QString, QString> left;
  // Around each action of the outermost level.
  std::function<void(SweepStep&)> before, after;
  // The platform's own dialogs, which Qt does not see: answers the one that is up, if any (true).
  std::function<bool(Answer, SweepStep&)> answerNative;
  // An existing ramp file, for the dialogs that open one.
  QString rampFile;

  // Sweeps `window` and every window its actions open, until no action is left that can be reached.
  void run(QWidget* window);

  std::map<QString, int> driven;  // per window, the actions driven (an action answered twice counts once)
  std::map<QString, int> answered;  // per kind of dialog (file, colour), the times one was answered
  // "window/action" of every action found and never driven, but for those left alone.
  QStringList unreached() const;
  QString counts() const;
  QString doneList() const;  // every action driven, a line each

 private:
  struct WindowState {
    QStringList found;           // in the order first found
    std::set<QString> done;
    QString opener;              // "window/action" that first showed it
    bool menusProbed = false;
    int primeFrom = 0;  // the next done action to run again for those still waiting
    struct Menu {
      QString widgetPath, menuName;
      QStringList entries;
    };
    std::vector<Menu> menus;
    std::set<QString> actionsInMenus;  // QActions reached through a menu, by name
  };

  class Answerer;
  friend class Answerer;

  void visit(QWidget* window, int depth);
  std::vector<SweepAction> actionsOf(QWidget* window, WindowState& state);
  void probeMenus(QWidget* window, WindowState& state);
  void perform(QWidget* window, const SweepAction& action, int depth);
  void performOnce(QWidget* window, const SweepAction& action, Answer answer, int depth, SweepStep& step);
  void handleModal(QWidget* modal, Answer answer, int depth, SweepStep& step);
  bool isLeft(const QString& id) const;
  static bool settled(QWidget* w);
  std::set<QString> visibleProgramWindows() const;

  std::map<QString, WindowState> windows_;
  std::vector<QString> order_;  // windows in the order first met
  std::map<QString, SweepAction> openers_;
  std::map<QString, QString> openerWindow_;
  std::vector<QPointer<QWidget>> visiting_;
  struct Running {
    QString window;
    SweepAction action;
    Answer answer;
  };
  std::vector<Running> running_;  // the actions under way, outermost first
  std::map<QString, Answer> openerAnswer_;  // how the dialogs were answered when a window first showed
  int nameCount_ = 0;
  int outerDepth_ = 0;
  QPointer<QWidget> root_;
};

// The name of a widget inside its window: object names (class names where there is none) from the
// window down, so that rows built alike share one name.
inline QString pathIn(QWidget* w, QWidget* window) {
  QStringList parts;
  for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
    QString part = p->objectName();
    // An unnamed button goes by its text: the OK and Cancel of a button box are two.
    if (auto* button = qobject_cast<QAbstractButton*>(p); part.isEmpty() && button && !button->text().isEmpty())
      part = button->text().remove('&');
    parts.prepend(part.isEmpty() ? QString(p->metaObject()->className()) : part);
  }
  return parts.join('/');
}

inline QWidget* findByPath(QWidget* window, const QString& path) {
  if (path.isEmpty()) return window;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisibleTo(window) && pathIn(w, window) == path) return w;
  return nullptr;
}

inline QString actionName(const QAction* a) {
  return a->objectName().isEmpty() ? a->text().remove('&') : a->objectName();
}

// Opens w's context menu at its centre and hands the menu to `use` while it is up (a menu shown with
// exec() waits in its own loop, one shown with popup() is up once the event has been taken); false
// when no menu came.
inline bool withContextMenu(QWidget* w, const std::function<void(QMenu&)>& use) {
  bool shown = false;
  QTimer watch;
  watch.setInterval(5);
  const auto look = [&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) return;
    watch.stop();
    shown = true;
    use(*popup);
  };
  QObject::connect(&watch, &QTimer::timeout, look);
  watch.start();
  const QPoint centre = w->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, centre, w->mapToGlobal(centre));
  QApplication::sendEvent(w, &event);
  if (watch.isActive()) look();
  return shown;
}

// Watches for the dialogs an action opens while it runs, and answers or sweeps each. A dialog that
// blocks the watcher has a new watcher for what it opens in turn.
class ActionSweep::Answerer {
 public:
  Answerer(ActionSweep& sweep, Answer answer, int depth, SweepStep& step, QWidget* base)
      : sweep_(sweep), answer_(answer), depth_(depth), step_(step), base_(base) {
    // Windows up before the action (the editor that runs modally beside a window of its own) are not
    // what it opened.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible()) before_.insert(top);
    timer_.setInterval(15);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
  }

 private:
  void poll() {
    if (busy_) return;
    busy_ = true;
    QWidget* modal = QApplication::activeModalWidget();
    bool known = !modal || modal == base_ || before_.count(modal);
    for (const QPointer<QWidget>& v : sweep_.visiting_) known = known || v == modal;
    if (!known && modal->isVisible() && !handled_.count(modal)) {
      handled_.insert(modal);
      sweep_.handleModal(modal, answer_, depth_, step_);
    } else if (known && sweep_.answerNative && sweep_.answerNative(answer_, step_)) {
      step_.answered = true;
    }
    busy_ = false;
  }

  ActionSweep& sweep_;
  Answer answer_;
  int depth_;
  SweepStep& step_;
  QPointer<QWidget> base_;
  QTimer timer_;
  std::set<QWidget*> handled_;
  std::set<QWidget*> before_;
  bool busy_ = false;
};

inline bool ActionSweep::settled(QWidget* w) {
  return w && w->isVisible() && w->isEnabled();
}

inline bool ActionSweep::isLeft(const QString& id) const {
  for (const auto& [pattern, why] : left) {
    if (pattern.endsWith('*') ? id.startsWith(pattern.chopped(1)) : id == pattern) return true;
  }
  return false;
}

inline std::set<QString> ActionSweep::visibleProgramWindows() const {
  std::set<QString> out;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && isProgramWindow(top)) out.insert(top->objectName());
  return out;
}

inline void ActionSweep::probeMenus(QWidget* window, WindowState& state) {
  state.menusProbed = true;
  std::set<QString> seenMenus;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    // Qt's own menus of text and number boxes and scroll bars are not the program's.
    if (!w->isVisible() || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
        qobject_cast<QScrollBar*>(w) ||
        qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QMenu*>(w))
      continue;
    if (w->parentWidget() && (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
                              qobject_cast<QPlainTextEdit*>(w->parentWidget()) ||
                              qobject_cast<QTextEdit*>(w->parentWidget())))
      continue;
    WindowState::Menu menu{pathIn(w, window), {}, {}};
    withContextMenu(w, [&](QMenu& popup) {
      menu.menuName = popup.objectName().isEmpty() ? menu.widgetPath : popup.objectName();
      for (QAction* a : popup.actions()) {
        if (a->isSeparator()) continue;
        menu.entries << actionName(a);
        state.actionsInMenus.insert(actionName(a));
      }
      popup.close();
    });
    // One menu, whichever of its widgets shows it.
    const QString same = menu.menuName + "|" + menu.entries.join("|");
    if (!menu.entries.isEmpty() && !seenMenus.count(same) && !seenMenus.count(menu.entries.join("|"))) {
      seenMenus.insert(same);
      seenMenus.insert(menu.entries.join("|"));
      state.menus.push_back(menu);
    }
  }
}

inline std::vector<SweepAction> ActionSweep::actionsOf(QWidget* window, WindowState& state) {
  std::vector<SweepAction> out;
  QPointer<QWidget> win(window);
  std::set<QString> names;
  const auto add = [&](SweepAction a) {
    if (names.insert(a.name).second) out.push_back(std::move(a));
  };
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    if (w->window() != window) continue;
    const QString path = pathIn(w, window);
    if (qobject_cast<QAbstractButton*>(w)) {
      // Buttons inside Qt's composite widgets (a spin box's arrows, a scroll bar) are theirs.
      // and so are Qt's own named parts (a tool bar's overflow button).
      if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QAbstractItemView*>(w->parentWidget()) ||
          w->objectName().startsWith("qt_"))
        continue;
      auto* tool = qobject_cast<QToolButton*>(w);
      const QString name = tool && tool->defaultAction() ? "action:" + actionName(tool->defaultAction())
                                                         : "button:" + path;
      add({name, [win, path] { return win && settled(findByPath(win, path)); },
           [win, path] {
             if (auto* button = qobject_cast<QAbstractButton*>(findByPath(win, path)))
               QTest::mouseClick(button, Qt::LeftButton);
           }});
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < std::min(combo->count(), 100); ++i) {
        const QString text = combo->itemText(i);
        add({"entry:" + path + "[" + text + "]",
             [win, path, text] {
               auto* c = win ? qobject_cast<QComboBox*>(findByPath(win, path)) : nullptr;
               return c && settled(c) && c->findText(text) >= 0;
             },
             [win, path, text] {
               auto* c = qobject_cast<QComboBox*>(findByPath(win, path));
               if (!c) return;
               const int index = c->findText(text);
               // As a pick from the list: the index changes, then the list says it was activated.
               c->setCurrentIndex(index);
               if (c) emit c->activated(index);
             }});
      }
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      // A table's headers are Qt's own.
      if (!view->model() || qobject_cast<QHeaderView*>(w)) continue;
      // One entry stands for its list, as each entry takes the same road: the last, which in a folder
      // list (the path from the root down, then the folders inside) is a folder inside the one shown,
      // so that going into it stays inside the folders the test made.
      const int rows = std::min(view->model()->rowCount(view->rootIndex()), 1);
      for (int back = 0; back < rows; ++back) {
        const auto rowOf = [](QAbstractItemView* v, int fromEnd) {
          return v && v->model() ? v->model()->rowCount(v->rootIndex()) - 1 - fromEnd : -1;
        };
        for (const bool twice : {false, true}) {
          add({QString("%1:%2[last%3]").arg(twice ? "double-click" : "click", path, back ? QString("-%1").arg(back) : ""),
               [win, path, back, rowOf] {
                 auto* v = win ? qobject_cast<QAbstractItemView*>(findByPath(win, path)) : nullptr;
                 return v && settled(v) && rowOf(v, back) >= 0;
               },
               [win, path, back, twice, rowOf] {
                 auto* v = qobject_cast<QAbstractItemView*>(findByPath(win, path));
                 if (!v || rowOf(v, back) < 0) return;
                 const QModelIndex index = v->model()->index(rowOf(v, back), 0, v->rootIndex());
                 v->scrollTo(index);
                 const QPoint at = v->visualRect(index).center();
                 if (twice)
                   QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
                 else
                   QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
               }});
        }
      }
    }
  }
  // Keys: the window's shortcuts and the shortcuts of its actions.
  std::vector<QKeySequence> keys;
  for (QShortcut* s : window->findChildren<QShortcut*>()) keys.push_back(s->key());
  QList<QAction*> actions = window->findChildren<QAction*>();
  for (QWidget* w : widgets) actions += w->actions();
  actions += window->actions();
  for (QAction* a : actions)
    for (const QKeySequence& k : a->shortcuts()) keys.push_back(k);
  // Escape closes a dialog as its close box does.
  if (qobject_cast<QDialog*>(window)) keys.push_back(QKeySequence(Qt::Key_Escape));
  for (const QKeySequence& key : keys) {
    if (key.isEmpty()) continue;
    add({"key:" + key.toString(), [win] { return win && settled(win); },
         [win, key] {
           win->activateWindow();
           QApplication::setActiveWindow(win);
           // Escape goes to what has the focus, as a user's key does; the other keys to the window,
           // whose shortcuts a focused text box would otherwise take for itself.
           QWidget* to = key == QKeySequence(Qt::Key_Escape) && win->focusWidget() ? win->focusWidget() : win.data();
           QTest::keySequence(to, key);
         }});
  }
  // Context menus, each entry reached by opening its menu where it was found.
  for (const WindowState::Menu& menu : state.menus) {
    for (const QString& entry : menu.entries) {
      const QString widgetPath = menu.widgetPath;
      add({"menu:" + menu.menuName + "/" + entry, [win, widgetPath] { return win && settled(findByPath(win, widgetPath)); },
           [win, widgetPath, entry] {
             QWidget* w = findByPath(win, widgetPath);
             if (!w) return;
             withContextMenu(w, [&entry](QMenu& popup) {
               for (QAction* a : popup.actions()) {
                 if (actionName(a) != entry || !a->isEnabled()) continue;
                 popup.setActiveAction(a);
                 QTest::keyClick(&popup, Qt::Key_Return);
                 return;
               }
               popup.close();
             });
           }});
    }
  }
  if (extraActions)
    for (SweepAction& a : extraActions(window)) add(std::move(a));
  // QActions that no menu, tool button or key reaches are found too, so that they count as unreached;
  // a hidden one is out of the user's reach by design.
  for (QAction* a : actions) {
    if (a->isSeparator() || !a->isVisible() || actionName(a).isEmpty() || !a->shortcuts().isEmpty()) continue;
    const QString name = actionName(a);
    if (state.actionsInMenus.count(name) || names.count("action:" + name)) continue;
    add({"action:" + name, [] { return false; }, [] {}});
  }
  return out;
}

inline void ActionSweep::handleModal(QWidget* modal, Answer answer, int depth, SweepStep& step) {
  if (isProgramWindow(modal) && !qobject_cast<QMessageBox*>(modal)) {
    QPointer<QDialog> dialog = qobject_cast<QDialog*>(modal);
    visit(modal, depth + 1);
    if (!step.names.isEmpty() && dialog && dialog->result() == QDialog::Rejected) step.cancelledAfter = true;
    return;
  }
  // Whatever this dialog opens in turn (a question before it closes) is answered too.
  Answerer nested(*this, answer, depth, step, modal);
  if (auto* files = qobject_cast<QFileDialog*>(modal)) {
    step.answered = true;
    ++answered["file dialog"];
    if (answer == Answer::Cancel) return files->reject();
    QString name;
    if (files->acceptMode() == QFileDialog::AcceptOpen) {
      // A copy of a ramp file in the folder the dialog shows, named so that no filter hides it.
      name = QString("sweep-%1.lut").arg(++nameCount_);
      QFile::copy(rampFile, files->directory().filePath(name));
      step.names << name.chopped(4);
    } else {
      name = QString("sweep-%1").arg(++nameCount_);
      step.names << name;
      // A dialog that adds no extension of its own gets the chosen type's, as a user would type it.
      const QRegularExpressionMatch type = QRegularExpression("\\*\\.(\\w+)").match(files->selectedNameFilter());
      if (files->defaultSuffix().isEmpty() && type.hasMatch()) name += "." + type.captured(1);
    }
    step.notes << "typed " + name + " in " + files->directory().path();
    auto* edit = files->findChild<QLineEdit*>("fileNameEdit");
    edit->clear();
    QTest::keyClicks(edit, name);
    // The name box's completer may have popped up over it, and would take the Return for itself.
    if (edit->completer() && edit->completer()->popup()) edit->completer()->popup()->hide();
    QTest::keyClick(edit, Qt::Key_Return);
    if (files->isVisible()) static_cast<QDialog*>(files)->accept();
    if (files->isVisible()) {
      step.notes << "the file dialog stayed open after " + name;
      files->reject();
    }
  } else if (auto* colours = qobject_cast<QColorDialog*>(modal)) {
    step.answered = true;
    ++answered["colour dialog"];
    if (answer == Answer::Cancel) return colours->reject();
    colours->setCurrentColor(QColor(18, 154, 86));
    static_cast<QDialog*>(colours)->accept();
  } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && !isProgramWindow(modal)) {
    // The questions a file dialog asks before it closes: yes, create it; the file is not there: OK.
    QAbstractButton* yes = box->button(QMessageBox::Yes);
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    step.notes << "message: " + box->text();
    if (yes) QTest::mouseClick(yes, Qt::LeftButton);
    else if (ok) QTest::mouseClick(ok, Qt::LeftButton);
    else box->reject();
  } else if (qobject_cast<QProgressDialog*>(modal)) {
    // Closes itself when the work is done.
  } else if (isProgramWindow(modal)) {
    visit(modal, depth + 1);
  } else {
    step.notes << QString("an unknown dialog %1 \"%2\" was closed").arg(modal->metaObject()->className(), modal->objectName());
    modal->close();
  }
}

inline void ActionSweep::performOnce(QWidget* window, const SweepAction& action, Answer answer, int depth,
                                     SweepStep& step) {
  step.answer = answer;
  Answerer answerer(*this, answer, depth, step, window);
  action.trigger();
  // A mode that captured the mouse (screen picking) ends with the next click anywhere.
  if (QWidget* grabber = QWidget::mouseGrabber()) QTest::mouseClick(grabber, Qt::LeftButton);
  QApplication::processEvents();
}

inline void ActionSweep::perform(QWidget* window, const SweepAction& action, int depth) {
  const QString key = window->objectName();
  // An action run again to reach others is not counted twice.
  if (windows_[key].done.insert(action.name).second) ++driven[key];
  const std::set<QString> shownBefore = visibleProgramWindows();
  for (const Answer answer : {Answer::Cancel, Answer::Confirm}) {
    SweepStep step;
    step.window = key;
    step.action = action.name;
    const bool outer = depth == 0;
    if (outer && before) before(step);
    QPointer<QWidget> alive(window);
    running_.push_back({key, action, answer});
    performOnce(window, action, answer, depth, step);
    running_.pop_back();
    // Windows this action showed are reached through it.
    for (const QString& shown : visibleProgramWindows())
      if (!shownBefore.count(shown) && !openers_.count(shown)) {
        openers_[shown] = action;
        openerWindow_[shown] = key;
        openerAnswer_[shown] = answer;
        if (!windows_.count(shown)) {
          windows_[shown];
          order_.push_back(shown);
        }
      }
    if (outer && after) after(step);
    if (qEnvironmentVariableIsSet("TINTORA_SWEEP_DEBUG"))
      std::fprintf(stderr, "%*s%s/%s %s%s %s\n", depth * 2, "", qPrintable(key), qPrintable(action.name),
                   answer == Answer::Cancel ? "cancel" : "confirm", step.answered ? " answered" : "",
                   qPrintable(step.notes.join("; ")));
    // Only an action that asked for a name or a colour is run a second time.
    if (!step.answered || !alive || !action.available()) break;
  }
}

inline void ActionSweep::visit(QWidget* window, int depth) {
  const QString key = window->objectName();
  if (!windows_.count(key)) order_.push_back(key);
  WindowState& state = windows_[key];
  if (!openers_.count(key) && !running_.empty()) {
    // The outermost action under way opened it, with the dialogs on the way answered as they were
    // (a window that shows after a file dialog shows only when that is answered).
    openers_[key] = running_.back().action;
    openerWindow_[key] = running_.back().window;
    Answer answer = Answer::Cancel;
    for (const Running& r : running_)
      if (r.answer == Answer::Confirm) answer = Answer::Confirm;
    openerAnswer_[key] = answer;
  }
  QPointer<QWidget> win(window);
  visiting_.push_back(win);
  if (!state.menusProbed) probeMenus(window, state);
  for (int guard = 0; guard < 2000 && win && win->isVisible(); ++guard) {
    const std::vector<SweepAction> actions = actionsOf(window, state);
    const SweepAction* next = nullptr;
    for (const SweepAction& a : actions) {
      if (!state.found.contains(a.name)) state.found << a.name;
      if (!next && !state.done.count(a.name) && !isLeft(key + "/" + a.name) && a.available()) next = &a;
    }
    if (!next) {
      // What is left may need an action done before (a row that a click in a list adds): the done
      // ones are run again, one a time, from where the last visit stopped.
      const bool waiting = std::any_of(actions.begin(), actions.end(), [&](const SweepAction& a) {
        return !state.done.count(a.name) && !isLeft(key + "/" + a.name);
      });
      for (; waiting && !next && state.primeFrom < int(actions.size()); ++state.primeFrom) {
        const SweepAction& a = actions[std::size_t(state.primeFrom)];
        if (state.done.count(a.name) && !isLeft(key + "/" + a.name) && a.available()) next = &a;
      }
      if (!next) break;
    }
    const SweepAction action = *next;
    perform(window, action, depth);
  }
  visiting_.pop_back();
  // A dialog of the program swept to the end is closed as its close box does.
  if (depth > 0 && win && win->isVisible()) {
    if (auto* dialog = qobject_cast<QDialog*>(win.data())) dialog->reject();
    else win->close();
  }
}

inline void ActionSweep::run(QWidget* window) {
  root_ = window;
  visit(window, 0);
  // Windows left with actions to drive: shown again by what first showed them, or gone into when they
  // stay open beside the first.
  for (int round = 0; round < 50; ++round) {
    bool progress = false;
    for (const QString& key : std::vector<QString>(order_)) {
      if (key == window->objectName()) continue;
      WindowState& state = windows_[key];
      const auto pending = [&] {
        if (state.found.isEmpty()) return 1;  // not gone into yet
        int n = 0;
        for (const QString& name : state.found)
          if (!state.done.count(name) && !isLeft(key + "/" + name)) ++n;
        return n;
      };
      if (pending() == 0) continue;
      QWidget* shown = nullptr;
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == key) shown = top;
      const int before = pending();
      if (shown && shown->windowModality() == Qt::NonModal) {
        visit(shown, 0);
      } else if (openers_.count(key) && openerWindow_[key] == window->objectName()) {
        const SweepAction opener = openers_[key];
        if (!opener.available()) continue;
        SweepStep step;
        step.window = window->objectName();
        step.action = opener.name + " (again, for " + key + ")";
        if (this->before) this->before(step);
        performOnce(window, opener, openerAnswer_[key], 0, step);
        if (this->after) after(step);
        for (QWidget* top : QApplication::topLevelWidgets())
          if (top->isVisible() && top->objectName() == key && top->windowModality() == Qt::NonModal) visit(top, 0);
      } else if (openers_.count(key)) {
        // Opened from another window: that window is shown first.
        const QString via = openerWindow_[key];
        for (QWidget* top : QApplication::topLevelWidgets())
          if (top->isVisible() && top->objectName() == via) {
            const SweepAction opener = openers_[key];
            if (!opener.available()) break;
            SweepStep step;
            step.window = via;
            step.action = opener.name + " (again, for " + key + ")";
            if (this->before) this->before(step);
            performOnce(top, opener, openerAnswer_[key], 0, step);
            if (this->after) after(step);
            break;
          }
      }
      if (pending() < before) progress = true;
    }
    if (!progress) break;
  }
}

inline QStringList ActionSweep::unreached() const {
  QStringList out;
  for (const auto& [key, state] : windows_)
    for (const QString& name : state.found)
      if (!state.done.count(name) && !isLeft(key + "/" + name)) out << key + "/" + name;
  return out;
}

inline QString ActionSweep::doneList() const {
  QStringList out;
  for (const QString& key : order_)
    for (const QString& name : windows_.at(key).found)
      out << (windows_.at(key).done.count(name) ? "  driven " : "  left   ") + key + "/" + name;
  return out.join('\n');
}

inline QString ActionSweep::counts() const {
  QStringList parts;
  int total = 0;
  for (const QString& key : order_) {
    const auto it = driven.find(key);
    const int n = it == driven.end() ? 0 : it->second;
    parts << QString("%1 %2").arg(key).arg(n);
    total += n;
  }
  QStringList dialogs;
  for (const auto& [kind, n] : answered) dialogs << QString("%1 %2").arg(kind).arg(n);
  return QString("%1 actions: %2%3").arg(total).arg(parts.join(", "),
                                                   dialogs.isEmpty() ? "" : "; answered: " + dialogs.join(", "));
}

}  // namespace tintora::testing
