#include "util/keyboard_qt.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace tintora {

namespace {

// The letter a caption names as its key ("&Save" gives s), lower-cased; null when it names none.
QChar accessKeyOf(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;  // a written ampersand
      continue;
    }
    return caption[i + 1].toLower();
  }
  return QChar();
}

// The caption with a key added at the first free letter (word starts first), or as it was when it
// already names one or no letter of it is free.
QString withAccessKey(const QString& caption, std::set<QChar>& taken) {
  if (!accessKeyOf(caption).isNull() || caption.contains('&')) return caption;
  std::vector<qsizetype> candidates;
  for (qsizetype i = 0; i < caption.size(); ++i)
    if (caption[i].isLetter() && (i == 0 || !caption[i - 1].isLetterOrNumber())) candidates.push_back(i);
  for (qsizetype i = 0; i < caption.size(); ++i)
    if (caption[i].isLetterOrNumber()) candidates.push_back(i);
  for (const qsizetype i : candidates) {
    if (taken.count(caption[i].toLower())) continue;
    taken.insert(caption[i].toLower());
    QString keyed = caption;
    keyed.insert(i, '&');
    return keyed;
  }
  return caption;
}

// Keys for a list of captions: those naming one keep it, the others get the first free letter.
void assignKeys(const std::vector<std::pair<QString, std::function<void(const QString&)>>>& captions) {
  std::set<QChar> taken;
  for (const auto& [caption, set] : captions)
    if (const QChar key = accessKeyOf(caption); !key.isNull()) taken.insert(key);
  for (const auto& [caption, set] : captions) {
    const QString keyed = withAccessKey(caption, taken);
    if (keyed != caption) set(keyed);
  }
}

}  // namespace

void giveAccessKeys(QWidget* window) {
  std::vector<std::pair<QString, std::function<void(const QString&)>>> captions;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->window() == window && !button->text().isEmpty())
      captions.emplace_back(button->text(), [button](const QString& keyed) { button->setText(keyed); });
  assignKeys(captions);
}

void giveAccessKeys(QMenu* menu) {
  std::vector<std::pair<QString, std::function<void(const QString&)>>> captions;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && !action->text().isEmpty())
      captions.emplace_back(action->text(), [action](const QString& keyed) { action->setText(keyed); });
  assignKeys(captions);
}

void setTabOrderByLayout(QWidget* window) {
  // The widgets Tab reaches, in the chain's present order, each with the window's child it lies in:
  // a child's own order inside stays as it is.
  std::map<QWidget*, std::vector<QWidget*>> inChild;
  std::vector<QWidget*> children;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
    if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
    QWidget* child = w;
    while (child->parentWidget() != window) child = child->parentWidget();
    if (!inChild.count(child)) children.push_back(child);
    inChild[child].push_back(w);
  }
  // Columns: children whose horizontal spans overlap, through others too.
  std::vector<QWidget*> byLeft = children;
  std::stable_sort(byLeft.begin(), byLeft.end(),
                   [](QWidget* a, QWidget* b) { return a->geometry().left() < b->geometry().left(); });
  std::map<QWidget*, int> column;
  int columns = 0, reach = 0;
  for (QWidget* w : byLeft) {
    if (columns == 0 || w->geometry().left() > reach) {
      ++columns;
      reach = w->geometry().right();
    }
    reach = std::max(reach, w->geometry().right());
    column[w] = columns;
  }
  // In a column from the top down; a child whose middle lies within the first of a line's height
  // stands on that line, and a line goes from the left.
  std::vector<QWidget*> order = children;
  std::stable_sort(order.begin(), order.end(), [&](QWidget* a, QWidget* b) {
    if (column[a] != column[b]) return column[a] < column[b];
    return a->geometry().top() < b->geometry().top();
  });
  std::map<QWidget*, int> line;
  int lines = 0;
  QWidget* first = nullptr;
  for (QWidget* w : order) {
    if (!first || column[w] != column[first] || w->geometry().center().y() > first->geometry().bottom()) {
      first = w;
      ++lines;
    }
    line[w] = lines;
  }
  std::stable_sort(order.begin(), order.end(), [&](QWidget* a, QWidget* b) {
    if (line[a] != line[b]) return line[a] < line[b];
    return a->geometry().left() < b->geometry().left();
  });
  QWidget* previous = nullptr;
  for (QWidget* child : order)
    for (QWidget* w : inChild[child]) {
      if (previous) QWidget::setTabOrder(previous, w);
      previous = w;
    }
}

void fitCaption(QAbstractButton* button, int largestPixelSize) {
  // Across, the room the style leaves for the caption; up and down, the inside of the frame, as a
  // caption may reach into the style's margins there without being cut.
  QStyleOptionButton option;
  option.initFrom(button);
  const int width = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
  const int height = button->height() - 2;
  QFont font = button->font();
  const QString caption = QString(button->text()).remove('&');
  for (int size = largestPixelSize; size > 6; --size) {
    font.setPixelSize(size);
    const QFontMetrics metrics(font);
    if (metrics.height() <= height && metrics.horizontalAdvance(caption) <= width) break;
  }
  button->setFont(font);
}

}  // namespace tintora
