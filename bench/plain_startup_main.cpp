// A plain Qt window over FOLDER/col.tmp, the reference for timing the program's start-up
// (bench/startup_step): the values read with the standard library, and a dialog laid out from its
// texts (rows, buttons, labels and a check box measured by Qt's layouts), with empty places where
// the program has its graph and colour bar: it measures the same texts and draws nothing else. It
// notes "shown" at its first frame as the program notes "editor-shown", and waits to be ended.
//
//   tintora_plain_startup FOLDER
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "plain_export.h"
#include "util/milestones_qt.h"

namespace {

struct Values {
  std::vector<double> values, counts;
};

Values readValues(const std::string& path) {
  Values read;
  plainEachLine(plainReadAll(path), [&](std::string_view value, std::string_view count) {
    read.values.push_back(plainNumber(value));
    read.counts.push_back(plainNumber(count));
  });
  return read;
}

// Where the program has its graph and its colour bar: places of the same size, drawn by no one.
QWidget* place(int width, int height) {
  auto* w = new QWidget;
  w->setMinimumSize(width, height);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  QApplication app(argc, argv);
  static tintora::QtMilestoneLog milestones;
  tintora::install<tintora::MilestoneLog>(&milestones);
  tintora::noteMilestone("qt-ready");
  const Values data = readValues(std::string(argv[1]) + "/col.tmp");

  QDialog window;
  window.setWindowTitle("Plain");
  auto* rows = new QVBoxLayout;
  for (double value :
       {data.values.empty() ? 0.0 : data.values.front(), data.values.empty() ? 0.0 : data.values.back()}) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLineEdit(QString::number(value)));
    auto* method = new QComboBox;
    method->addItems({"Lin", "Log", "None"});
    row->addWidget(method);
    row->addWidget(new QLabel("colour"));
    rows->addLayout(row);
  }
  rows->addStretch();
  auto* noData = new QHBoxLayout;
  noData->addWidget(new QLabel("NO DATA"));
  noData->addWidget(new QCheckBox("Individual values"));
  rows->addLayout(noData);

  auto* right = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  top->addStretch();
  top->addWidget(new QPushButton("Classes…"));
  top->addWidget(new QToolButton);
  right->addLayout(top);
  right->addWidget(place(280, 170), 1);
  right->addWidget(place(0, 20));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QToolButton);
  buttons->addWidget(new QToolButton);
  buttons->addStretch();
  for (const char* text : {"Reset", "Cancel", "OK"}) buttons->addWidget(new QPushButton(text));
  right->addLayout(buttons);

  auto* whole = new QHBoxLayout(&window);
  whole->addLayout(rows);
  whole->addLayout(right, 1);
  window.resize(548, 314);
  tintora::noteFirstFrame(&window, "shown");
  window.show();
  return app.exec();
}
