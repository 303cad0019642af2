// A plain Qt window over FOLDER/col.tmp, the reference for timing the program's start-up
// (bench/startup_step): the values read with the standard library, and a dialog laid out from its
// texts (rows, buttons, labels and a check box measured by Qt's layouts) with a graph of the
// distribution drawn as one polyline and its points, and a colour bar. It notes "shown" at its first
// frame as the program notes "editor-shown", and waits to be ended.
//
//   tintora_plain_startup FOLDER
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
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

class Graph : public QWidget {
 public:
  explicit Graph(const Values& data) : data_(data) { setMinimumSize(280, 170); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(224, 224, 224));
    if (data_.values.empty()) return;
    const double low = data_.values.front(), high = data_.values.back();
    const double largest = *std::max_element(data_.counts.begin(), data_.counts.end());
    const double w = width() - 1, h = height() - 1;
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(data_.values.size()));
    for (std::size_t i = 0; i < data_.values.size(); ++i)
      points.append(
          QPointF(high > low ? (data_.values[i] - low) / (high - low) * w : w / 2, h - data_.counts[i] / largest * h));
    p.setPen(QPen(Qt::white, 1));
    p.drawPolyline(points);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap));
    p.drawPoints(points);
  }

 private:
  const Values& data_;
};

class Bar : public QWidget {
 public:
  Bar() { setFixedHeight(20); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient ramp(0, 0, width(), 0);
    ramp.setColorAt(0, Qt::black);
    ramp.setColorAt(1, Qt::white);
    p.fillRect(rect(), ramp);
  }
};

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
  right->addWidget(new Graph(data), 1);
  right->addWidget(new Bar);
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
