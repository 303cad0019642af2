#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "editorwindows/details_panel_window.h"
#include "editorwindows/editor_window_fixture.h"

namespace tintora {
namespace {

using DetailsPlacementTest = testing::EditorWindowFixture;

QString describe(const QRect& r) {
  return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Wherever the editor stands, the details open inside the screen's available area, beside the
// editor where there is room, never taller than the screen (the suite runs this at a scale factor of
// 2 too, where the screen is half as large).
TEST_F(DetailsPlacementTest, TheDetailsStayInsideTheScreen) {
  const QRect screen = window.screen()->availableGeometry();
  for (const QPoint at : {screen.topLeft(), screen.bottomRight() - QPoint(window.width(), window.height()) / 2,
                          screen.center()}) {
    SCOPED_TRACE(describe(QRect(at, window.size())).toStdString());
    window.move(at);
    window.toggleDetails();
    const QRect details = window.details()->frameGeometry();
    EXPECT_TRUE(screen.contains(details)) << describe(details).toStdString() << " passes " << describe(screen).toStdString();
    const bool room = screen.right() - window.frameGeometry().right() > DetailsPanelWindow::kDesignedSize.width() + 8 ||
                      window.frameGeometry().left() - screen.left() > DetailsPanelWindow::kDesignedSize.width() + 8;
    if (room && screen.contains(window.frameGeometry())) {
      EXPECT_FALSE(details.intersects(window.frameGeometry())) << "the details cover the editor";
    }
    const QWidget* ok = window.findChild<QWidget*>("OK");
    ASSERT_NE(ok, nullptr);
    const QRect okOnScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    if (screen.contains(okOnScreen)) {
      EXPECT_FALSE(details.intersects(okOnScreen)) << "the details cover OK";
    }
    window.toggleDetails();
  }
}

// At the width left beside the editor on a 1280-pixel screen, the panel still says everything: the
// legend's empty boxes show their whole placeholders and the totals line wraps rather than losing
// its end.
TEST_F(DetailsPlacementTest, BesideTheEditorNothingIsCut) {
  // Offscreen under Wine draws no real face: its texts are far wider for their line than a screen
  // font's ("Title" over 2.5 lines), so no width holds them (the Windows platform there has real ones).
  const QFontMetrics metrics(QApplication::font());
  if (metrics.horizontalAdvance("Title") > 2.5 * metrics.height())
    GTEST_SKIP() << "no real face on this platform: \"Title\" is " << metrics.horizontalAdvance("Title")
                 << " pixels on a " << metrics.height() << "-pixel line";
  window.toggleDetails();
  DetailsPanelWindow* details = window.details();
  details->resize(std::max(360, details->minimumSizeHint().width()), details->height());
  QApplication::processEvents();
  for (const char* name : {"LegendTitle", "LegendUnit"}) {
    const auto* box = details->findChild<QLineEdit*>(name);
    ASSERT_NE(box, nullptr) << name;
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->placeholderText()) + 8) << name;
  }
  const auto* totals = details->findChild<QLabel*>("Totals");
  ASSERT_NE(totals, nullptr);
  EXPECT_TRUE(totals->wordWrap() ? totals->height() >= totals->heightForWidth(totals->width())
                                  : totals->sizeHint().width() <= totals->width())
      << totals->text().toStdString();
  EXPECT_FALSE(totals->text().contains(" %")) << "a share's sign stays with its number";
}

}  // namespace
}  // namespace tintora
