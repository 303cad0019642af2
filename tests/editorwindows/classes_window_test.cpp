#include "editorwindows/classes_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "editorwindows/details_panel_window.h"
#include "editorwindows/editor_window_fixture.h"
#include "lut/channels_qt.h"
#include "support/file_dialog_fakes.h"
#include "util/bridge_qt.h"
#include "util/window_place_qt.h"

namespace tintora {
namespace {

int32_t hex(uint32_t rgb) {
  return static_cast<int32_t>(((rgb >> 16) & 255) | (rgb & 0xFF00) | ((rgb & 255) << 16));
}

// Three clusters of three values, one object each: natural breaks split them where the gaps are.
struct ClassesWindowTest : testing::EditorWindowFixture {
  void SetUp() override {
    EditorWindowFixture::SetUp();
    setData({1, 2, 3, 10, 11, 12, 30, 31, 32});
  }
  void setData(const std::vector<double>& values) {
    CellTable pairs(1, static_cast<int>(values.size()), 1, 2);
    for (int i = 1; i <= static_cast<int>(values.size()); ++i) {
      pairs.at(i, 1) = Cell(values[static_cast<std::size_t>(i - 1)]);
      pairs.at(i, 2) = Cell(1.0);
    }
    control.SetValues(pairs, -1, 2);
  }
  ClassesWindow* classes() { return window.classes(); }
  template <class T>
  T* in(const char* name) {
    T* w = classes()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << "the Classes window needs a widget named " << name;
    return w;
  }
  // Natural breaks are worked out away from the window; these wait for them to arrive.
  void chooseMethod(ClassMethod method) {
    auto* list = in<QComboBox>("Method");
    list->setCurrentIndex(list->findData(static_cast<int>(method)));
    settle();
  }
  void setClassCount(int k) {
    in<QSpinBox>("ClassCount")->setValue(k);
    settle();
  }
  void settle() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !classes()->breaksPending(); }));
  }
  QString messages() { return classes()->findChild<QLabel*>("Messages")->text(); }
};

TEST_F(ClassesWindowTest, CtrlKNaturalBreaksApplyPlacesTheClassesAndOneCtrlZTakesThemBack) {
  const LutTable before = editor.lutTable();
  QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
  ASSERT_TRUE(classes()->isVisible()) << "Ctrl+K opens the Classes window";
  chooseMethod(ClassMethod::Jenks);
  setClassCount(3);
  const std::vector<float> stops = {1, 6.5f, 21, 32};
  EXPECT_EQ(graph->proposedBounds(), stops) << "the graph shows the proposed stops while the window is open";
  EXPECT_EQ(editor.lutTable(), before) << "proposing changes nothing in the editor";

  QTest::mouseClick(in<QPushButton>("Apply"), Qt::LeftButton);
  // ColorBrewer's own three-class YlOrRd, each class one colour ("None"), the last stop the last colour.
  const int32_t colours[] = {hex(0xFFEDA0), hex(0xFEB24C), hex(0xF03B20), hex(0xF03B20)};
  ASSERT_EQ(editor.rowCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(editor.row(i).GetValue(), stops[static_cast<std::size_t>(i)]);
    EXPECT_EQ(editor.row(i).GetColor(), colours[i]);
    if (i < 3) {
      EXPECT_EQ(editor.row(i).GetMode(), kNone);
    }
  }
  auto* table = in<QTableWidget>("ClassTable");
  ASSERT_EQ(table->rowCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(table->item(i, 4)->text().toDouble(), editor.intervalObjects(i))
        << "the window's objects per class are the editor's objects per interval";

  // In the window where Apply was clicked, the active one.
  classes()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(classes()));
  QTest::keyClick(classes(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.lutTable(), before) << "one Ctrl+Z takes the classes back";
}

// The keys in the Classes window itself, where the Apply was made, take it back and redo it.
TEST_F(ClassesWindowTest, CtrlZAndCtrlYInTheClassesWindowUndoAndRedoTheApply) {
  const LutTable before = editor.lutTable();
  window.openClasses();
  chooseMethod(ClassMethod::Jenks);
  setClassCount(3);
  QApplication::setActiveWindow(classes());
  ASSERT_TRUE(QTest::qWaitForWindowActive(classes()));
  QTest::mouseClick(in<QPushButton>("Apply"), Qt::LeftButton);
  const LutTable applied = editor.lutTable();
  ASSERT_NE(applied, before);
  auto* apply = in<QPushButton>("Apply");
  QTest::keyClick(apply, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.lutTable(), before) << "Ctrl+Z in the Classes window takes the Apply back";
  QTest::keyClick(apply, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(editor.lutTable(), applied) << "Ctrl+Y puts it back";
  QTest::keyClick(apply, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(editor.lutTable(), applied) << "nothing more to redo";
  QTest::keyClick(apply, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.lutTable(), before);
}

// After Apply the details panel's legend names the method's bounds (quantiles 7.667 and 18 of the
// nine values, where the stops lie at 6.5 and 21); Ctrl+Z gives back the labels before, Ctrl+Y the
// bounds again, and a stop dragged away from where Apply put it takes the label rule's bound.
TEST_F(ClassesWindowTest, TheLegendNamesTheAppliedBoundsUntilTheirStopsMove) {
  window.toggleDetails();
  auto* copy = window.details()->findChild<QPushButton*>("CopyLegend");
  ASSERT_NE(copy, nullptr) << "the details panel needs a button named CopyLegend";
  const auto labels = [&] {
    QTest::mouseClick(copy, Qt::LeftButton);
    QStringList rows = QApplication::clipboard()->mimeData()->text().split("\r\n", Qt::SkipEmptyParts);
    QStringList out;
    for (qsizetype k = 1; k < rows.size(); ++k) out << rows[k].split('\t')[0];
    return out.join(" | ").toStdString();
  };
  const std::string before = labels();
  window.openClasses();
  chooseMethod(ClassMethod::Quantile);
  setClassCount(3);
  auto* apply = in<QPushButton>("Apply");
  QTest::mouseClick(apply, Qt::LeftButton);
  ASSERT_EQ(editor.rowCount(), 4);
  EXPECT_EQ(editor.row(1).GetValue(), 6.5f) << "the stop lies midway between the classes";
  const std::string applied = "1.0 – 7.7 | 7.7 – 18.0 | 18.0 – 32.0";
  EXPECT_EQ(labels(), applied) << "the legend gives the method's bounds, not the label rule's";
  QTest::keyClick(apply, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(labels(), before) << "Ctrl+Z takes the bounds back with the stops";
  QTest::keyClick(apply, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(labels(), applied) << "Ctrl+Y keeps them with the stops again";

  QTest::mousePress(graph, Qt::RightButton, Qt::ShiftModifier, tabCenter(1));
  ASSERT_EQ(editor.dragIndex(), 1);
  QTest::mouseMove(graph, pointAt(8.5));
  QTest::mouseRelease(graph, Qt::RightButton, Qt::ShiftModifier, pointAt(8.5));
  ASSERT_NE(editor.row(1).GetValue(), 6.5f);
  EXPECT_EQ(labels(), "1 – 10 | 10 – 18 | 18 – 32")
      << "the moved stop's bound is the roundest number between 3 and 10, the others stay the method's";
}

// A text field keeps Ctrl+Z for its own text: the Apply made in the window stays.
TEST_F(ClassesWindowTest, CtrlZInATextFieldOfTheClassesWindowUndoesItsTextOnly) {
  window.openClasses();
  QApplication::setActiveWindow(classes());
  ASSERT_TRUE(QTest::qWaitForWindowActive(classes()));
  QTest::mouseClick(in<QPushButton>("Apply"), Qt::LeftButton);
  const LutTable applied = editor.lutTable();
  auto* centre = in<QLineEdit>("Centre");
  const QString text = centre->text();
  centre->setFocus();
  QTest::keyClicks(centre, "5");
  QTest::keyClick(centre, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(centre->text(), text) << "the field takes its own typing back";
  EXPECT_EQ(editor.lutTable(), applied) << "the editor's undo is left alone";
}

// The table shows the method's bounds, grouped, and the LUT's stop where it lies elsewhere; an empty
// class is marked.
TEST_F(ClassesWindowTest, TheTableShowsTheMethodsBoundsAndWhereTheStopsLie) {
  setData({1000000000, 1000000064, 1000000320, 1000000448, 1000001024});
  window.openClasses();
  chooseMethod(ClassMethod::Manual);
  in<QPlainTextEdit>("Breaks")->setPlainText("1000000300 1000000450");
  auto* table = in<QTableWidget>("ClassTable");
  ASSERT_EQ(table->rowCount(), 3);
  auto text = [&](int row, int column) { return table->item(row, column)->text().toStdString(); };
  // The floats' shortest digits: the data are 1,000,000,000, 1,000,000,060, 1,000,000,300,
  // 1,000,000,450 and 1,000,001,000 (1000000320 is the float of 1000000300).
  EXPECT_EQ(text(0, 1), "1,000,000,000");
  EXPECT_EQ(text(0, 2), "1,000,000,300");
  EXPECT_EQ(text(0, 3), "") << "the first stop is the lower bound";
  EXPECT_EQ(text(1, 1), "1,000,000,300");
  EXPECT_EQ(text(1, 2), "1,000,000,450");
  EXPECT_EQ(text(1, 3), "1,000,000,400") << "the stop lies near midway between 1,000,000,300 and 1,000,000,450";
  EXPECT_EQ(text(1, 4), "1");
  EXPECT_EQ(text(2, 3), "1,000,000,700");
  chooseMethod(ClassMethod::Equal);
  in<QSpinBox>("ClassCount")->setValue(4);  // 1,000,000,000 to 1,000,001,024 by 256: the third class is empty
  ASSERT_EQ(table->rowCount(), 4);
  EXPECT_EQ(text(2, 4), "0");
  EXPECT_EQ(table->item(2, 4)->toolTip().toStdString(), "No objects in this class");
  EXPECT_TRUE(messages().contains("Class 3 holds no objects.")) << messages().toStdString();
  // Values a float cannot tell apart are one value of the classes, and the window says so.
  setData({1000000000, 1000000001, 1000000040, 1000000064});
  EXPECT_TRUE(messages().contains("4 distinct values are 2 as the 32-bit floats")) << messages().toStdString();
}

// A bound typed over in the table makes the classes manual breaks, the other bounds kept; the outer
// bounds are the data's and cannot be typed.
TEST_F(ClassesWindowTest, ATypedBoundMakesManualBreaksKeepingTheOthers) {
  window.openClasses();
  chooseMethod(ClassMethod::Jenks);
  setClassCount(3);  // bounds 1, 3, 12, 32
  auto* table = in<QTableWidget>("ClassTable");
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_FALSE(table->item(0, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(table->item(2, 2)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(table->item(1, 4)->flags() & Qt::ItemIsEditable);
  table->setCurrentCell(1, 2);
  table->editItem(table->item(1, 2));
  auto* field = table->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr) << "the bound opens for typing";
  field->selectAll();
  QTest::keyClicks(field, "20");
  QTest::keyClick(field, Qt::Key_Return);
  QCoreApplication::processEvents();  // the table commits a typed cell from its event loop
  EXPECT_EQ(in<QComboBox>("Method")->currentData().toInt(), static_cast<int>(ClassMethod::Manual));
  EXPECT_EQ(in<QPlainTextEdit>("Breaks")->toPlainText().toStdString(), "3 20");
  EXPECT_TRUE(in<QPlainTextEdit>("Breaks")->isVisible());
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->item(1, 2)->text().toStdString(), "20");
  EXPECT_EQ(table->item(1, 4)->text().toStdString(), "3") << "10, 11 and 12";
  EXPECT_EQ(table->item(2, 4)->text().toStdString(), "3");

  table->item(0, 2)->setText("two");
  EXPECT_TRUE(messages().contains("The bound \"two\" is not a number.")) << messages().toStdString();
  EXPECT_EQ(table->item(0, 2)->text().toStdString(), "3") << "the bound as it was";
}

// A proposed bound dragged on the graph moves with the pointer, the counts following it, and makes
// no stop in the editor.
TEST_F(ClassesWindowTest, ADraggedBoundOnTheGraphMovesTheClassesWithoutAStop) {
  window.openClasses();
  chooseMethod(ClassMethod::Jenks);
  setClassCount(3);  // stops 1, 6.5, 21, 32
  const LutTable before = editor.lutTable();
  const QPoint origin = graph->contentsRect().topLeft();
  const int y = origin.y() + graph->contentsRect().height() / 2;
  auto at = [&](double value) { return QPoint(origin.x() + static_cast<int>(std::lround(graph->layout().pixelX(value))), y); };
  auto* table = in<QTableWidget>("ClassTable");
  QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, at(21));
  QTest::mouseMove(graph, at(11.5));
  EXPECT_EQ(in<QComboBox>("Method")->currentData().toInt(), static_cast<int>(ClassMethod::Manual));
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->item(1, 4)->text().toStdString(), "2") << "10 and 11, while the button is held";
  EXPECT_EQ(table->item(2, 4)->text().toStdString(), "4");
  QTest::mouseMove(graph, at(25));
  EXPECT_EQ(table->item(1, 4)->text().toStdString(), "3");
  QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, at(25));
  EXPECT_EQ(table->item(2, 4)->text().toStdString(), "3");
  EXPECT_EQ(editor.lutTable(), before) << "no stop was added or moved";
  EXPECT_FALSE(editor.canUndo());
}

// Natural breaks the window's table does not hold yet are worked out away from the window: until
// they arrive it shows the classes it had and applies nothing; a k the table holds is a lookup.
TEST_F(ClassesWindowTest, NewNaturalBreaksArriveWithoutAStaleApply) {
  window.openClasses();
  chooseMethod(ClassMethod::Jenks);
  setClassCount(3);
  const std::vector<float> three = graph->proposedBounds();
  ASSERT_EQ(three.size(), 4u);
  const LutTable before = editor.lutTable();
  in<QSpinBox>("ClassCount")->setValue(7);  // beyond the table, which holds 1 to 5
  EXPECT_TRUE(classes()->breaksPending());
  EXPECT_EQ(graph->proposedBounds(), three) << "the classes shown stay until the new ones are ready";
  EXPECT_FALSE(in<QPushButton>("Apply")->isEnabled());
  QTest::mouseClick(in<QPushButton>("Apply"), Qt::LeftButton);
  EXPECT_EQ(editor.lutTable(), before) << "nothing stale is applied";
  settle();
  EXPECT_EQ(classes()->proposal().classification().classCount(), 7);
  EXPECT_TRUE(in<QPushButton>("Apply")->isEnabled());
  in<QSpinBox>("ClassCount")->setValue(3);
  EXPECT_FALSE(classes()->breaksPending()) << "a k the table holds is a lookup";
  EXPECT_EQ(graph->proposedBounds(), three);
}

// The fields in sight are those the chosen method reads, and each method says what it does.
TEST_F(ClassesWindowTest, EachMethodShowsTheFieldsItReads) {
  window.openClasses();
  const std::pair<MethodInput, const char*> fields[] = {{MethodInput::Width, "Width"},
                                                        {MethodInput::Percentiles, "Percentiles"},
                                                        {MethodInput::SigmaStep, "SigmaStep"},
                                                        {MethodInput::Breaks, "Breaks"},
                                                        {MethodInput::MinCount, "MinCount"}};
  auto* list = in<QComboBox>("Method");
  ASSERT_EQ(list->count(), static_cast<int>(classMethods().size()));
  for (const MethodInfo& m : classMethods()) {
    SCOPED_TRACE(m.name);
    chooseMethod(m.method);
    EXPECT_EQ(list->currentText(), m.label);
    EXPECT_EQ(list->itemData(list->currentIndex(), Qt::ToolTipRole).toString(), m.help);
    EXPECT_EQ(in<QSpinBox>("ClassCount")->isEnabled(), m.takes(MethodInput::ClassCount));
    for (const auto& [input, name] : fields) EXPECT_EQ(in<QWidget>(name)->isVisible(), m.takes(input)) << name;
    EXPECT_TRUE(classes()->proposal().canApply()) << classes()->proposal().messages().front();
  }
}

// Two classes, {1 .. 12} and {30 .. 32}, already reach a GVF of 0.904, but "Suggest" takes three
// where the data have three values or more.
TEST_F(ClassesWindowTest, SuggestShowsTheFewestNaturalBreaksThatFitWell) {
  window.openClasses();
  EXPECT_TRUE(in<QPushButton>("Suggest")->toolTip().contains("GVF")) << "the tooltip says the rule";
  QTest::mouseClick(in<QPushButton>("Suggest"), Qt::LeftButton);
  settle();
  EXPECT_EQ(in<QComboBox>("Method")->currentData().toInt(), static_cast<int>(ClassMethod::Jenks));
  EXPECT_EQ(in<QSpinBox>("ClassCount")->value(), 3);
  EXPECT_EQ(graph->proposedBounds(), (std::vector<float>{1, 6.5f, 21, 32}));
  EXPECT_TRUE(in<QLabel>("Fit")->text().startsWith("GVF 0.99")) << in<QLabel>("Fit")->text().toStdString();
}

// When the end stops move but the data stay (Apply with classes beyond the data, its undo and redo),
// the window moves only the stops, and recolours for the editor's own ramp: what it shows must be
// what classing afresh gives.
TEST_F(ClassesWindowTest, MovedEndStopsProposeWhatClassingAfreshProposes) {
  struct Case {
    ClassMethod method;
    const char* colours;
  };
  const Case cases[] = {{ClassMethod::Fixed, "Current ramp"},
                        {ClassMethod::Fixed, "YlOrRd (sequential)"},
                        {ClassMethod::Jenks, "Current ramp"},
                        {ClassMethod::Equal, "Current ramp"}};
  window.openClasses();
  in<QLineEdit>("Width")->setText("7");  // bounds 1 to 36 over data 1 to 32
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(methodName(c.method)) + " " + c.colours);
    auto* colours = in<QComboBox>("Colours");
    colours->setCurrentIndex(colours->findText(c.colours));
    ASSERT_GE(colours->currentIndex(), 0);
    chooseMethod(c.method);
    auto expectAfresh = [&](const char* step) {
      SCOPED_TRACE(step);
      const ClassesProposal& shown = classes()->proposal();
      ClassesProposal afresh = shown;
      afresh.setData(classDataOf(editor.range()), editor.row(0).GetValue(),
                     editor.row(editor.rowCount() - 1).GetValue());
      if (afresh.colourSource.kind == ColourSource::Kind::Current) {
        afresh.colourSource.ramp = editor.lutTable();
        afresh.colourSource.noDataColor = editor.noDataColor();
      }
      afresh.breaksAway = false;  // classed on the spot
      afresh.update();
      ASSERT_TRUE(afresh.canApply());
      EXPECT_EQ(shown.stops(), afresh.stops());
      EXPECT_EQ(shown.colours(), afresh.colours());
      EXPECT_EQ(shown.messages(), afresh.messages());
      EXPECT_EQ(shown.stopTable(), afresh.stopTable());
      EXPECT_EQ(graph->proposedBounds(), afresh.stops());
    };
    auto last = [&] { return editor.row(editor.rowCount() - 1).GetValue(); };
    const float before = last();
    QTest::mouseClick(in<QPushButton>("Apply"), Qt::LeftButton);
    if (c.method == ClassMethod::Fixed) {
      EXPECT_GT(last(), before) << "the classes moved the last stop";
    }
    expectAfresh("applied");
    editor.undo();
    EXPECT_EQ(last(), before);
    expectAfresh("undone");
    editor.redo();
    expectAfresh("redone");
    editor.undo();
  }
}

TEST_F(ClassesWindowTest, EscAndCloseChangeNothingAndTakeTheLinesAway) {
  const LutTable before = editor.lutTable();
  for (bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "Close");
    window.openClasses();
    ASSERT_TRUE(classes()->isVisible());
    EXPECT_FALSE(graph->proposedBounds().empty());
    if (esc)
      QTest::keyClick(classes(), Qt::Key_Escape);
    else
      QTest::mouseClick(in<QPushButton>("Close"), Qt::LeftButton);
    EXPECT_FALSE(classes()->isVisible());
    EXPECT_TRUE(graph->proposedBounds().empty());
    EXPECT_EQ(editor.lutTable(), before);
    EXPECT_FALSE(editor.canUndo()) << "no step was made";
  }
}

// What the model says about bad input shows in the window, and nothing can be applied.
TEST_F(ClassesWindowTest, BadInputShowsTheModelsMessageAndAppliesNothing) {
  window.openClasses();
  setClassCount(12);
  EXPECT_TRUE(messages().contains("only 9 distinct values")) << messages().toStdString();
  EXPECT_EQ(in<QTableWidget>("ClassTable")->rowCount(), 9) << "fewer classes, and the window says so";
  EXPECT_TRUE(in<QPushButton>("Apply")->isEnabled());

  setData({-2, 0, 5, 7});
  chooseMethod(ClassMethod::Geometric);
  EXPECT_TRUE(messages().contains("Geometric classes need values above zero")) << messages().toStdString();
  EXPECT_FALSE(in<QPushButton>("Apply")->isEnabled());
  EXPECT_TRUE(graph->proposedBounds().empty());

  chooseMethod(ClassMethod::Manual);
  in<QPlainTextEdit>("Breaks")->setPlainText("4; x 1,1");
  EXPECT_TRUE(messages().contains("Not a number, dropped: \"x\"")) << messages().toStdString();
  EXPECT_EQ(in<QTableWidget>("ClassTable")->rowCount(), 3) << "the sound breaks 1 and 4 make three classes";
}

// Centred on 0, equal classes are symmetric and take mirrored colours of a diverging set.
TEST_F(ClassesWindowTest, CentredClassesTakeADivergingSet) {
  setData({-10, -4, -1, 2, 6, 20});
  window.openClasses();
  chooseMethod(ClassMethod::Equal);
  setClassCount(4);
  EXPECT_EQ(in<QLineEdit>("Centre")->text(), "0") << "the data span 0";
  in<QCheckBox>("Centred")->click();
  EXPECT_EQ(in<QComboBox>("Colours")->currentData().toString(), "brewer:RdBu");
  const ClassesProposal& p = classes()->proposal();
  ASSERT_TRUE(p.canApply()) << messages().toStdString();
  const std::vector<double>& bounds = p.classification().bounds;
  ASSERT_TRUE(std::find(bounds.begin(), bounds.end(), 0.0) != bounds.end()) << "0 is a bound";
  const auto below = std::find(bounds.begin(), bounds.end(), 0.0) - bounds.begin();
  ASSERT_GE(below, 1);
  EXPECT_NE(p.colours()[static_cast<std::size_t>(below - 1)], p.colours()[static_cast<std::size_t>(below)])
      << "the classes either side of the centre differ in colour";
  editor.setPreview(Vision::Deuteranopia);
  EXPECT_EQ(in<QTableWidget>("ClassTable")->item(0, 0)->background().color(),
            qColorOf(simulateVision(p.colours()[0], Vision::Deuteranopia)))
      << "the swatches follow the editor's preview";
}

// Colours from the ramps in myLuts, listed at each opening, or from any file through "Ramp file…"
// (a cancelled dialog keeps the colours; a file that cannot be read is named).
TEST_F(ClassesWindowTest, ColoursFromARampFile) {
  ASSERT_TRUE(QDir().mkpath(qText(services.file("myLuts"))));
  services.write("myLuts/grey.lut", " 255,2\r\n 0, 0, 0, 0\r\n 200, 0, 16777215, 200\r\n");
  services.write("elsewhere.lut", " 255,2\r\n 0, 0, 255, 0\r\n 1, 0, 16711680, 1\r\n");
  services.write("broken.lut", "not a lut\r\n");
  window.openClasses();
  setClassCount(3);
  auto* colours = in<QComboBox>("Colours");
  colours->setCurrentIndex(colours->findText("grey"));
  const ClassesProposal& p = classes()->proposal();
  ASSERT_EQ(p.colours().size(), 3u) << messages().toStdString();
  for (int i = 0; i < 3; ++i) {
    const QColor c = qColorOf(p.colours()[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << "greys sampled along the ramp";
    EXPECT_NEAR(c.red(), 255.0 * (2 * i + 1) / 6, 1.5) << "at the class centres of the ramp's range";
  }

  testing::FakeFileDialogs dialogs;
  ScopedService<FileDialogService> scope(dialogs);
  dialogs.confirm = false;
  colours->setCurrentIndex(colours->count() - 1);
  ASSERT_EQ(dialogs.requests.size(), 1u) << "\"Ramp file…\" asks for a file";
  EXPECT_EQ(colours->currentText(), "grey") << "a cancel keeps the colours";
  dialogs.confirm = true;
  for (const char* name : {"elsewhere.lut", "broken.lut"}) {
    dialogs.file = services.file(name) + std::string(2, '\0');
    colours->setCurrentIndex(colours->count() - 1);
    EXPECT_EQ(colours->currentText(), name);
  }
  EXPECT_TRUE(messages().contains("broken.lut")) << messages().toStdString();
  // A listed file picked again, by another spelling of its path, keeps its one entry.
  const int entries = colours->count();
  dialogs.file = services.file("myLuts/../myLuts/grey.lut") + std::string(2, '\0');
  colours->setCurrentIndex(colours->count() - 1);
  EXPECT_EQ(colours->currentText(), "grey");
  EXPECT_EQ(colours->count(), entries) << "no second entry for the same file";
  colours->setCurrentIndex(colours->findText("elsewhere.lut"));
  const QColor first = qColorOf(p.colours().front()), last = qColorOf(p.colours().back());
  EXPECT_TRUE(first.red() > first.blue() && last.blue() > last.red()) << "red to blue: the picked file's own ramp";
  // A ramp of relative positions (GDAL percentages) is sampled over its own range too.
  services.write("percent.txt", "0% 255 0 0\n100% 0 0 255\n");
  dialogs.file = services.file("percent.txt") + std::string(2, '\0');
  colours->setCurrentIndex(colours->count() - 1);
  ASSERT_EQ(colours->currentText(), "percent.txt");
  ASSERT_EQ(p.colours().size(), 3u) << messages().toStdString();
  EXPECT_EQ(qColorOf(p.colours()[1]), QColor(128, 0, 128)) << "the middle class at the ramp's middle";
}

TEST_F(ClassesWindowTest, KeepsInsideASmallScreen) {
  // A 1280 x 1024 screen at a scale factor of 2 has 640 x 512 logical pixels; the editor at its left.
  const QRect screen(0, 0, 640, 512);
  classes()->show();
  SidePlacement placement;
  placement.available = screen;
  placement.editor = QRect(0, 0, 556, 348);
  placement.keepInView = {QRect(0, 0, 215, 348)};
  placement.wanted = ClassesWindow::kPreferredSize + frameExtra(classes());
  placement.smallest = classes()->minimumSizeHint() + frameExtra(classes());
  placement.squeezed = placement.smallest;
  const QRect frame = placeSideWindow(placement).place;
  EXPECT_TRUE(screen.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
  classes()->resize(frame.size() - frameExtra(classes()));
  EXPECT_LE(in<QPushButton>("Apply")->geometry().bottom(), classes()->height()) << "Apply stays in view";
}

TEST_F(ClassesWindowTest, TheGraphsMenuOffersClassesAndTheHistogramWhichDrawsBinsBehindTheTabs) {
  QStringList offered;
  QTimer::singleShot(0, [&] {
    if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : menu->actions()) offered << a->objectName();
      menu->close();
    }
  });
  QContextMenuEvent plain(QContextMenuEvent::Mouse, pointAt(100), graph->mapToGlobal(pointAt(100)));
  QApplication::sendEvent(graph, &plain);
  EXPECT_TRUE(offered.contains("ClassesAction") && offered.contains("HistogramAction"))
      << offered.join(' ').toStdString();

  // Bins of width 3.1 from 1: the first three values share the first bin, a tall bar near the left.
  const QPoint bar = pointAt(2.5, graph->contentsRect().top() + graph->layout().pixelY(0.5));
  const QColor background = graph->grab().toImage().pixelColor(bar);
  auto* histogram = graph->findChild<QAction*>("HistogramAction");
  if (!histogram)
    for (QAction* a : graph->actions())
      if (a->objectName() == "HistogramAction") histogram = a;
  ASSERT_NE(histogram, nullptr);
  EXPECT_FALSE(histogram->isChecked()) << "the designed graph is the default";
  histogram->trigger();
  EXPECT_TRUE(graph->histogram());
  EXPECT_NE(graph->grab().toImage().pixelColor(bar), background) << "a bar stands behind the first values";
  // The count axis: a tick at the left edge at the tallest bar's 3 objects.
  {
    const QImage image = graph->grab().toImage();
    const int x = graph->contentsRect().left() + 3;
    const int y = graph->contentsRect().top() + static_cast<int>(std::floor(graph->layout().pixelY(editor.maxCount())));
    bool tick = false;
    for (int dy = -1; dy <= 1; ++dy) tick = tick || image.pixelColor(x, y + dy) == QColor(0x50, 0x50, 0x50);
    EXPECT_TRUE(tick) << "the count axis has a tick at the tallest bar's count";
  }
  // A stop is a class bound: a line down the graph, seen below the tabs.
  editor.Graph_MouseUp(LutEditor::kLeftButton, 0, 20, 0);
  const QPoint belowTabs(static_cast<int>(graph->tabRect(1).center().x()),
                         static_cast<int>(graph->tabRect(1).bottom()) + 6);
  ASSERT_LT(belowTabs.y(), graph->contentsRect().bottom());
  EXPECT_EQ(graph->grab().toImage().pixelColor(belowTabs), QColor(0x50, 0x50, 0x50)) << "the class bound is drawn";
  setData({1, 2, 3, 4});
  EXPECT_TRUE(graph->histogram()) << "the choice stays for the run";
}

// More distinct values than the graph has pixel columns show as a histogram until the user chooses;
// the menu's check mark follows.
TEST_F(ClassesWindowTest, TheHistogramIsTheDefaultForMoreValuesThanPixels) {
  auto* histogram = [&]() -> QAction* {
    for (QAction* a : graph->actions())
      if (a->objectName() == "HistogramAction") return a;
    return nullptr;
  }();
  ASSERT_NE(histogram, nullptr);
  EXPECT_FALSE(graph->histogram());
  std::vector<double> many;
  for (int i = 0; i < graph->contentsRect().width() + 1; ++i) many.push_back(i * 0.5);
  setData(many);
  EXPECT_TRUE(graph->histogram());
  EXPECT_TRUE(histogram->isChecked());
  histogram->trigger();
  EXPECT_FALSE(graph->histogram()) << "the user's choice";
  setData({1, 2, 3});
  setData(many);
  EXPECT_FALSE(graph->histogram()) << "kept for the run";
}

}  // namespace
}  // namespace tintora
