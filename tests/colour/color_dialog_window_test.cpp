/*
 * Works the real Qt window through keys, clicks and scroll bar actions sent to its child widgets,
 * and checks the texts, palettes and geometry that result as well as the model behind them. Fakes
 * take the place of the screen, the mouse capture and the system dialog, while the sampling timers
 * are the window's own and run as a test waits in the event loop. The last test runs Qt's own
 * colour dialog through QtSystemColorDialog.
 */
#include "colour/color_dialog_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "colour/colour_dialog_factory_qt.h"
#include "colour/hsl.h"
#include "colour/system_color_dialog_qt.h"
#include "lut/color_eval.h"
#include "support/colour_fakes.h"
#include "support/fakes.h"

namespace tintora {

namespace {

int32_t grey(int v) {
  return composeColor(v, v, v);
}
// Reads the colour from the palette and not from painted pixels, so the window has to colour its
// widgets through their palettes. For a line edit, Base is the role of the background and Text
// that of the characters.
int32_t colorOf(QWidget* widget, QPalette::ColorRole role = QPalette::Window) {
  const QColor c = widget->palette().color(role);
  return composeColor(c.red(), c.green(), c.blue());
}

// As base class the fakes are built before the window and outlive it, so they are in place while
// the window is being built and destroyed.
struct ColourWindowTest : ::testing::Test, testing::ColourFakes {
  testing::FakeServices services;
  ColorDialogWindow window;

  ColourWindowTest() : ColourFakes(64, 48, composeColor(10, 20, 30)) {}
  void open(int32_t color) {
    window.model().setCurrentColor(color);
    window.show();
  }
  template <class W>
  W* find(const char* name) {
    // A missing widget is recorded and null returned; EXPECT is used because the ASSERT macros
    // need a function that returns void. Renaming a widget in the window breaks the lookups by
    // name here.
    W* widget = window.findChild<W*>(name);
    EXPECT_TRUE(widget) << "no widget named " << name;
    return widget;
  }
  QLineEdit* box(const char* name) { return find<QLineEdit>(name); }
  // Replaces the whole text, key by key or at once as a paste does.
  void type(const char* name, const QString& keys, bool paste = false) {
    // The selection makes the first key, or the paste, replace the old text. Delete covers empty
    // keys, since keyClicks with no characters would leave the text as it was. Keys change the
    // text one by one, each step being normalised, while insert makes a single change.
    QLineEdit* edit = box(name);
    edit->selectAll();
    if (keys.isEmpty())
      QTest::keyClick(edit, Qt::Key_Delete);
    else if (paste)
      edit->insert(keys);
    else
      QTest::keyClicks(edit, keys);
  }
  // What the three HSL boxes say, converted, with any of them replaced (-1 keeps a box's value).
  int32_t colourOfHslBoxes(int hue = -1, int saturation = -1, int luminance = -1) {
    // The boxes are read at the moment of the call, so tests call colourOfHslBoxes before the
    // event whose result they expect.
    const auto value = [this](const char* name, int replacement) {
      return int16_t(replacement >= 0 ? replacement : box(name)->text().toInt());
    };
    return modHSL::HslToRgb({value("txtH", hue), value("txtS", saturation), value("txtL", luminance)});
  }
};

}  // namespace

TEST_F(ColourWindowTest, WindowAtItsDesignedGeometry) {
  open(grey(192));
  EXPECT_EQ(window.objectName(), "frmColorRef");
  EXPECT_EQ(window.windowTitle(), "Color Pick");
  EXPECT_EQ(window.size(), QSize(162, 321));
  EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the dialog must not be resizable";
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMinMaxButtonsHint);
  ASSERT_FALSE(services.topmost.calls.empty()) << "the window must put itself above the others";
  EXPECT_TRUE(services.topmost.calls.back().second);
  // A geometry is measured from the widget's parent, so lblAdj0 at 0, 0 sits in the corner of its
  // panel. The 5 by 5 cells are 17 wide but 16 apart, so neighbours share a line of pixels:
  // picPoint24, in the fifth row and column, is at 8 + 4 x 16 = 72.
  const struct {
    const char* name;
    QRect geometry;
  } widgets[] = {
      {"cmdPick", {8, 8, 25, 25}},     {"cmd5by5", {8, 32, 25, 25}},     {"cmdChange", {8, 56, 25, 25}},
      {"picColor", {40, 8, 100, 121}}, {"pic5x5", {40, 8, 100, 97}},     {"lblAdj0", {0, 0, 25, 25}},
      {"lblAdj7", {72, 24, 25, 25}},   {"txtR", {40, 135, 30, 22}},      {"vR", {71, 135, 13, 22}},
      {"txtL", {98, 189, 30, 22}},     {"vL", {129, 190, 13, 22}},       {"pCol", {11, 220, 145, 76}},
      {"Picture1", {0, 0, 145, 76}},   {"Cancel", {14, 300, 63, 15}},    {"OK", {88, 300, 63, 16}},
      {"picPoint0", {8, 8, 17, 17}},   {"picPoint24", {72, 72, 17, 17}},
  };
  for (const auto& w : widgets) {
    SCOPED_TRACE(w.name);
    QWidget* widget = find<QWidget>(w.name);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->geometry(), w.geometry);
  }
  EXPECT_EQ(find<QPushButton>("cmdPick")->toolTip(), "Pick  from Screen");
  EXPECT_EQ(find<QLabel>("lblAdj3")->text(), "-5");
  EXPECT_EQ(find<QLabel>("lblAdj4")->text(), "+5");
  // pic5x5 lies over picColor from the same corner, so it has to stay hidden until 5 by 5 sampling
  // starts.
  EXPECT_FALSE(find<QWidget>("pic5x5")->isVisible());
  EXPECT_EQ(find<QScrollBar>("vH")->maximum(), 239);
  EXPECT_EQ(find<QScrollBar>("vS")->maximum(), 240);
}

TEST_F(ColourWindowTest, BoxesNormaliseWhatIsTyped) {
  open(grey(192));
  // Two rows use the same keys, -12. Pasted, the text arrives whole and is held at 0; typed, the
  // minus is normalised on its own before the digits come, which leaves 12. The bar shows the
  // maximum less the value: 255 - 12 = 243.
  const struct {
    const char* box;
    const char* bar;
    QString keys;
    bool paste;
    const char* text;
    bool selected;
    int barPosition;
  } cases[] = {
      // The figures of each box's rule are the model's; these check that typing and pasting reach it and
      // that the box, its selection and its bar show what it answers.
      {"txtR", "vR", "300", false, "255", true, 0},    {"txtB", "vB", "007", false, "7", false, 248},
      {"txtH", "vH", "240", false, "239", true, 0},    {"txtR", "vR", "-12", true, "0", true, 255},
      {"txtB", "vB", "&H80", true, "128", false, 127}, {"txtR", "vR", "-12", false, "12", false, 243},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box + (" \"" + c.keys.toStdString() + "\"") + (c.paste ? " pasted" : " typed"));
    type(c.box, c.keys, c.paste);
    QLineEdit* edit = box(c.box);
    EXPECT_EQ(edit->text(), c.text);
    // Equal strings mean that the whole text is selected, as no case leaves the box empty.
    EXPECT_EQ(edit->selectedText() == edit->text(), c.selected) << "selection: " << edit->selectedText().toStdString();
    EXPECT_EQ(find<QScrollBar>(c.bar)->value(), c.barPosition);
  }
  type("txtR", "300");
  EXPECT_EQ(ColorRed(window.model().currentColor()), 255);
}

TEST_F(ColourWindowTest, ABoxSelectsItsTextWhenItGainsTheFocus) {
  open(composeColor(128, 64, 32));
  // The box gains the focus only in an active window, so the test waits for that first.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // A selection left from before would let the test pass without the focus doing anything.
  box("txtG")->deselect();
  box("txtG")->setFocus(Qt::MouseFocusReason);
  // Waiting runs the event loop, which leaves room for a selection made after the focus event
  // itself.
  EXPECT_TRUE(QTest::qWaitFor([&] { return box("txtG")->selectedText() == "64"; }, 2000))
      << "the whole text must be selected on focus, so typing replaces it";
}

TEST_F(ColourWindowTest, TypingAHueKeepsItsTextAndConvertsTheOthers) {
  open(composeColor(128, 64, 32));  // 13 144 76
  type("txtH", "8");
  EXPECT_EQ(window.model().currentColor(), modHSL::HslToRgb({8, 144, 76}));
  // The other two boxes now show the values converted back, which the next key builds on.
  const int32_t expected = colourOfHslBoxes(80);
  // The key is added to the 8 already there. The expected colour was taken before it, from the
  // saturation and luminance then in the boxes, which can differ from 144 and 76 after the round
  // trip through RGB.
  QTest::keyClick(box("txtH"), Qt::Key_0);
  EXPECT_EQ(window.model().currentColor(), expected);
  EXPECT_EQ(box("txtH")->text(), "80");
  EXPECT_EQ(box("txtR")->text(), QString::number(ColorRed(expected)));
  EXPECT_EQ(box("txtS")->text(), QString::number(modHSL::RgbToHsl(expected).saturation));
  EXPECT_EQ(colorOf(find<QWidget>("picColor")), expected);
}

TEST_F(ColourWindowTest, BarsRunUpsideDown) {
  open(grey(192));
  QScrollBar* bar = find<QScrollBar>("vG");
  EXPECT_EQ(bar->value(), 63);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // one step down the bar: one less green
  EXPECT_EQ(box("txtG")->text(), "191");
  bar->triggerAction(QAbstractSlider::SliderToMinimum);  // to the top: the maximum, selected
  EXPECT_EQ(box("txtG")->text(), "255");
  EXPECT_EQ(box("txtG")->selectedText(), "255");
  EXPECT_EQ(window.model().currentColor(), composeColor(192, 255, 192));
  // Taken before the bar moves, because the move rewrites the boxes.
  const int32_t unlit = colourOfHslBoxes(-1, -1, 0);
  find<QScrollBar>("vL")->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(box("txtL")->text(), "0");
  EXPECT_EQ(window.model().currentColor(), unlit);
}

TEST_F(ColourWindowTest, GreenBoxTextColourAndChannelBackgrounds) {
  open(composeColor(50, 172, 90));
  EXPECT_EQ(colorOf(box("txtG"), QPalette::Text), 0xFFFFFF);
  EXPECT_EQ(colorOf(box("txtG"), QPalette::Base), composeColor(0, 172, 0));
  EXPECT_EQ(colorOf(box("txtR"), QPalette::Base), composeColor(50, 0, 0));
  type("txtG", "173");
  EXPECT_EQ(colorOf(box("txtG"), QPalette::Text), 0);
}

TEST_F(ColourWindowTest, BrightnessLabelsAroundGrey192) {
  open(grey(192));
  // The steps' figures are the model's; the labels show them, from the darkest to the lightest.
  EXPECT_EQ(colorOf(find<QWidget>("lblAdj0")), grey(141));
  EXPECT_EQ(colorOf(find<QWidget>("lblAdj7")), grey(243));
  QTest::mouseClick(find<QWidget>("lblAdj5"), Qt::LeftButton);  // "+10"
  EXPECT_EQ(window.model().currentColor(), grey(218));
  EXPECT_EQ(box("txtR")->text(), "218");
}

TEST_F(ColourWindowTest, PaletteClickTakesItsColour) {
  open(grey(192));
  // The click point is one pixel further right and down than the image point, for the edge around
  // the image.
  QTest::mouseClick(find<QWidget>("Picture1"), Qt::LeftButton, {}, QPoint(1, 38));  // image (0, 37)
  EXPECT_EQ(window.model().currentColor(), modHSL::HslToRgb({0, 240, 120}));
}

// The window shown as a swatch shows it: each button (and the close box) closes it with its answer.
TEST_F(ColourWindowTest, ChooseGivesTheColourOnOkAndNothingOnCancelOrClose) {
  // The press is queued first because choose does not return until the window closes; the zero
  // timer fires inside its event loop. A press that closed nothing would leave the test waiting.
  const auto chooseAndPress = [this](int32_t start, const std::function<void()>& press) {
    QTimer::singleShot(0, &window, press);
    return window.choose(start);
  };
  EXPECT_EQ(chooseAndPress(grey(100), [this] { QTest::mouseClick(find<QPushButton>("OK"), Qt::LeftButton); }),
            grey(100))
      << "OK gives the colour even when nothing changed";
  EXPECT_EQ(chooseAndPress(grey(100),
                           [this] {
                             EXPECT_TRUE(window.isModal());
                             type("txtB", "9");
                             QTest::mouseClick(find<QPushButton>("OK"), Qt::LeftButton);
                           }),
            composeColor(100, 100, 9));
  // The same window has just answered OK twice, so this also shows that a cancelled showing does
  // not give an earlier answer again.
  EXPECT_EQ(chooseAndPress(grey(192),
                           [this] {
                             type("txtB", "9");
                             QTest::mouseClick(find<QPushButton>("Cancel"), Qt::LeftButton);
                           }),
            std::nullopt);
  EXPECT_EQ(chooseAndPress(grey(192), [this] { window.close(); }), std::nullopt) << "the close box";
  EXPECT_FALSE(window.isVisible());
}

// OK is the window's default: Enter gives the colour, also right after typing into a box, and
// Esc is Cancel.
TEST_F(ColourWindowTest, EnterGivesTheTypedColourAndEscCancels) {
  for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    window.model().setCurrentColor(grey(100));
    QTimer::singleShot(0, &window, [&] {
      box("txtB")->setFocus();
      type("txtB", "9");
      // The key goes to the box and not to the window, so the line edit has to let it through to
      // the dialog.
      QTest::keyClick(box("txtB"), key);
    });
    const std::optional<int32_t> chosen = window.choose(grey(100));
    if (key == Qt::Key_Escape)
      EXPECT_EQ(chosen, std::nullopt);
    else
      EXPECT_EQ(chosen, composeColor(100, 100, 9));
  }
}

// OK and Cancel keep their designed places, and their captions fit inside them whatever face and
// size the system's font has: the caption's font gives way, not the caption.
TEST(ColourWindowButtons, CaptionsFitInsideTheButtonsInAnyFace) {
  // The application font is shared with later tests, so it is kept here and put back at the end,
  // ahead of GTEST_SKIP, which leaves the test.
  const QFont before = QApplication::font();
  // Counts the faces that could be measured; with none, the test reports itself as skipped instead
  // of passing without a check.
  int faces = 0;
  for (const char* face : {"DejaVu Sans", "DejaVu Serif", "Liberation Mono", "Liberation Sans"}) {
    QFont small(face), large(face);
    small.setPixelSize(7);
    large.setPixelSize(10);
    // Offscreen under Wine draws no real face at small sizes: the same advance at 7 and 10 pixels.
    if (QFontMetrics(small).horizontalAdvance("Cancel") == QFontMetrics(large).horizontalAdvance("Cancel")) continue;
    ++faces;
    for (const int pixels : {9, 11, 16, 24}) {
      SCOPED_TRACE(std::string(face) + " " + std::to_string(pixels));
      QFont font(face);
      font.setPixelSize(pixels);
      // Set before the window is built, so that the buttons are made and fitted under this font.
      QApplication::setFont(font);
      testing::FakeServices services;
      ColorDialogWindow window;
      for (const char* name : {"Cancel", "OK"}) {
        auto* button = window.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr);
        const QFontMetrics metrics(button->font());
        // The & marks the shortcut letter and is not drawn as a character, so it must not count
        // towards the width.
        const QString caption = button->text().remove('&');
        // Taking off 2 leaves a pixel for each edge: Cancel, 63 by 15, has 61 by 13 for its
        // caption.
        EXPECT_LE(metrics.height(), button->height() - 2) << name;
        EXPECT_LE(metrics.horizontalAdvance(caption), button->width() - 2) << name;
        // pixelSize gives -1 for a font sized in points, so this also requires the size to be set
        // in pixels.
        EXPECT_GE(button->font().pixelSize(), 7) << name << ": the caption is still readable";
      }
      EXPECT_EQ(window.findChild<QPushButton*>("Cancel")->geometry(), QRect(14, 300, 63, 15));
    }
  }
  QApplication::setFont(before);
  if (faces == 0) GTEST_SKIP() << "no real face on this platform: the Windows platform under Wine runs this";
}

TEST_F(ColourWindowTest, SystemDialogButtonTakesTheChosenColour) {
  open(grey(192));
  systemDialog.answer = composeColor(1, 2, 250);
  QTest::mouseClick(find<QPushButton>("cmdChange"), Qt::LeftButton);
  ASSERT_EQ(systemDialog.calls.size(), 1u);
  // The address compared is that of the QWidget part: the window is also a ColourDialog, and with
  // several bases a direct cast could give a different address.
  EXPECT_EQ(systemDialog.calls[0].owner, static_cast<WindowRef>(static_cast<QWidget*>(&window)));
  EXPECT_EQ(box("txtB")->text(), "250");
}

TEST_F(ColourWindowTest, PickModeFollowsThePointerUntilAClick) {
  open(grey(192));
  QTest::mouseClick(find<QPushButton>("cmdPick"), Qt::LeftButton);
  auto* timer = window.findChild<QTimer*>("tmrPick");
  ASSERT_TRUE(timer);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 50);
  EXPECT_EQ(capture.captured, static_cast<WindowRef>(find<QWidget>("picColor")));

  screen.set(5, 6, composeColor(250, 100, 0));
  screen.pointer = {5, 6};
  // Up to 2000 ms are allowed for a timer of 50 ms; the wait ends as soon as the box shows the
  // sample.
  EXPECT_TRUE(QTest::qWaitFor([&] { return box("txtR")->text() == QString("250"); }, 2000))
      << "the sample must reach the dialog";
  // A second pixel shows that picking goes on after its first sample.
  screen.set(7, 7, composeColor(0, 0, 99));
  screen.pointer = {7, 7};
  EXPECT_TRUE(QTest::qWaitFor([&] { return box("txtB")->text() == QString("99"); }, 2000))
      << "the sample must reach the dialog";

  QTest::mousePress(find<QWidget>("picColor"), Qt::LeftButton);
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(capture.releases, 1);
  EXPECT_EQ(window.model().currentColor(), composeColor(0, 0, 99));
}

TEST_F(ColourWindowTest, FiveByFiveShowsTheCellsAndAverages) {
  open(grey(192));
  // The sampled square is centred on the pointer: (12, 12) covers 10 to 14 each way, so these five
  // pixels are its first row, which starts at picPoint0. picPoint12 is the centre and keeps the
  // background.
  for (int x = 10; x < 15; ++x) screen.set(x, 10, composeColor(255, 255, 255));  // the top row white
  QTest::mouseClick(find<QPushButton>("cmd5by5"), Qt::LeftButton);
  EXPECT_TRUE(find<QWidget>("pic5x5")->isVisible());
  EXPECT_EQ(window.findChild<QTimer*>("tmr5by5")->interval(), 100);
  screen.pointer = {12, 12};
  EXPECT_TRUE(QTest::qWaitFor([&] { return colorOf(find<QWidget>("picPoint0")) == composeColor(255, 255, 255); }, 2000))
      << "the sample must reach the dialog";
  EXPECT_EQ(colorOf(find<QWidget>("picPoint12")), composeColor(10, 20, 30));
  // (255 x 5 + 10 x 20) / 25 = 59, (255 x 5 + 20 x 20) / 25 = 67, (255 x 5 + 30 x 20) / 25 = 75
  EXPECT_EQ(window.model().currentColor(), composeColor(59, 67, 75));
  QTest::mousePress(find<QWidget>("picColor"), Qt::LeftButton);
  EXPECT_FALSE(find<QWidget>("pic5x5")->isVisible());
  EXPECT_FALSE(window.findChild<QTimer*>("tmr5by5")->isActive());
}

TEST_F(ColourWindowTest, FactoryMakesTheColourWindow) {
  QtColourDialogFactory factory;
  std::unique_ptr<ColourDialog> dialog = factory.create();
  // The factory returns the interface type; the cast checks which window is behind it.
  EXPECT_TRUE(dynamic_cast<ColorDialogWindow*>(dialog.get()));
}

TEST(QtSystemColorDialog, PreselectsCentresAndReportsACancel) {
  QWidget owner;
  owner.setGeometry(100, 80, 400, 300);
  owner.show();
  QtSystemColorDialog dialog;
  CustomColors custom;
  custom.fill(modColorDialog::kUnsetCustomColor);

  QRect placed;
  QColor shown;
  // Queues the user's part, since choose blocks while the dialog is open. confirm and pick are
  // copied because the parameters are gone when the timer fires; placed and shown belong to the
  // test and are written by reference.
  const auto answer = [&](bool confirm, QColor pick) {
    QTimer::singleShot(0, [&, confirm, pick] {
      auto* box = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(box) << "the colour dialog must be modal";
      // Position and colour are read while the dialog is open, before accept or reject closes it.
      placed = box->frameGeometry();
      shown = box->currentColor();
      // Qt keeps custom colours for the whole application and not per dialog, so slot 3 reaches
      // the caller's array only if choose copies it back.
      QColorDialog::setCustomColor(3, QColor(1, 2, 3));  // as a user defining a custom colour
      if (confirm) {
        box->setCurrentColor(pick);
        box->accept();
      } else {
        box->reject();
      }
    });
  };

  int32_t color = composeColor(10, 200, 30);
  answer(true, QColor(7, 8, 9));
  ASSERT_TRUE(dialog.choose(&owner, true, color, custom));
  EXPECT_EQ(shown, QColor(10, 200, 30)) << "the initial colour is preselected";
  EXPECT_EQ(color, composeColor(7, 8, 9));
  // Centres are whole pixels, so a dialog and an owner of odd and even sizes can be one apart.
  EXPECT_NEAR(placed.center().x(), owner.frameGeometry().center().x(), 1);
  EXPECT_NEAR(placed.center().y(), owner.frameGeometry().center().y(), 1);
  EXPECT_EQ(custom[3], composeColor(1, 2, 3));
  EXPECT_EQ(uint32_t(custom[0]), 0xFEFEFEFEu) << "untouched custom colours keep their bytes";

  color = 5;
  answer(false, {});
  EXPECT_FALSE(dialog.choose(&owner, false, color, custom));
  const QPoint screenCentre = owner.screen()->geometry().center();
  EXPECT_NEAR(placed.center().x(), screenCentre.x(), 1) << "without centreOnOwner the dialog sits mid-screen";
  EXPECT_NEAR(placed.center().y(), screenCentre.y(), 1);
}

}  // namespace tintora
