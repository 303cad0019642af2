#include <gtest/gtest.h>

#include <filesystem>

#include "editor/editor_window_service.h"
#include "host/start_lut.h"
#include "host/startup_model.h"
#include "lut/last_used_lut.h"
#include "lut/lut_file.h"
#include "support/fakes.h"
#include "util/native_path.h"

namespace tintora {
namespace {

using testing::FakeServices;

// Counts the editor's showings.
struct CountedWindows : EditorWindowService {
  int shown = 0;
  void showModal(const LutEditor&) override { ++shown; }
  void hide(const LutEditor&) override {}
  DialogOwner windowOf(const LutEditor&) override { return {}; }
};

const char* kValues = "0,1\r\n50,2\r\n100,3\r\n";
const char* kExport = "50,5\r\n0,17\r\n";
const std::string kLastUsed = std::string("myLuts/") + kLastUsedLutName;

// Red below 50, blue from 50 (colours as COLORREF).
LutTable twoClasses() {
  return {LutEntry::stop(0, kNone, 0x0000FF, 50), LutEntry::stop(50, kNone, 0xFF0000, 100),
          LutEntry::stop(100, kNone, 0xFF0000, 100)};
}

// The design a map was coloured with comes back whole, no-data colour too; a run that exported
// nothing keeps the last one there was.
TEST(LastUsedLut, OkKeepsTheExportedLutAndOnlyOk) {
  FakeServices env;
  env.write("col.tmp", kValues);
  env.write("lut.tmp", kExport);
  MILut model;
  model.Form_Load();
  model.LUTCtl1().editor().SetLutTable(twoClasses());
  model.LUTCtl1().editor().setNoDataColor(0x00FF00);
  model.LUTCtl1().editor().OK_Click();
  ASSERT_EQ(env.exit.status, kExitDone);
  LutTable kept;
  int32_t noData = 0;
  parseLut(env.read(kLastUsed), kept, noData);
  EXPECT_EQ(kept, model.LUTCtl1().storedLut());  // the upper items as the editor made them
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[1].value, 50);
  EXPECT_EQ(kept[1].color, 0xFF0000);
  EXPECT_EQ(noData, 0x00FF00);
  const std::string before = env.read(kLastUsed);

  for (const bool exported : {false, true}) {
    SCOPED_TRACE(exported ? "an export that fails" : "Cancel");
    FakeServices again;
    again.write("col.tmp", kValues);
    if (exported) std::filesystem::create_directory(nativePath(again.file("lut.tmp")));  // cannot be read
    else again.write("lut.tmp", kExport);
    std::filesystem::create_directories(nativePath(again.file("myLuts")));
    again.write(kLastUsed, before);
    MILut next;
    next.Form_Load();
    if (exported)
      next.LUTCtl1().editor().OK_Click();
    else
      next.LUTCtl1().editor().Cancel_Click();
    EXPECT_EQ(again.read(kLastUsed), before);
  }
}

// The host has its colours even where myLuts takes no file.
TEST(LastUsedLut, AMyLutsThatTakesNoFileCostsNothingButTheFile) {
  FakeServices env;
  env.write("col.tmp", kValues);
  env.write("lut.tmp", kExport);
  std::filesystem::create_directories(nativePath(env.file(kLastUsed)));  // a folder in its place
  MILut model;
  model.Form_Load();
  model.LUTCtl1().editor().OK_Click();
  EXPECT_EQ(env.exit.status, kExitDone);
  EXPECT_EQ(env.automation.allReceived(), std::vector<std::string>{"HUEPAINT.MBX G0"});
  EXPECT_TRUE(env.messages.shown.empty());
  EXPECT_NE(env.read("lut.tmp"), kExport);
}

// "Recolour…": the map host hands the last export's LUT over as start.lut, and the run opens on it,
// once; OK then colours by it unchanged.
TEST(LastUsedLut, ARecolourRunStartsFromTheLastExportsLut) {
  FakeServices env;
  env.write("col.tmp", kValues);
  env.write("lut.tmp", kExport);
  offerLastUsedLut(env.folder.folder);
  EXPECT_FALSE(std::filesystem::exists(nativePath(env.file(kStartLutName)))) << "no last.lut, nothing offered";
  std::filesystem::create_directories(nativePath(env.file("myLuts")));
  env.write(kLastUsed, lutFileText(0x00FF00, twoClasses()));
  offerLastUsedLut(env.folder.folder);
  EXPECT_EQ(env.read(kStartLutName), env.read(kLastUsed));

  MILut model;
  model.Form_Load();
  EXPECT_FALSE(std::filesystem::exists(nativePath(env.file(kStartLutName)))) << "start.lut counts for one run";
  ASSERT_EQ(model.LUTCtl1().editor().lutTable().size(), 3u);
  EXPECT_EQ(model.LUTCtl1().editor().lutTable()[1].value, 50);
  EXPECT_EQ(model.LUTCtl1().editor().noDataColor(), 0x00FF00);
  model.LUTCtl1().editor().OK_Click();
  // 50 (key 5) is blue, 0 (key 17) red, in the host's encoding.
  EXPECT_EQ(env.read("lut.tmp"), "5.00,255.00\r\n17.00,16711680.00\r\n");
}

// A run that ends before its editor opens (no values) still uses start.lut up, so it cannot open a
// later, unrelated run.
TEST(LastUsedLut, ARunThatEndsAtOnceStillUsesStartLutUp) {
  for (const bool withValues : {false, true}) {
    SCOPED_TRACE(withValues ? "a values file without values" : "no values file");
    FakeServices env;
    if (withValues) env.write("col.tmp", "x,1\r\n");
    env.write("lut.tmp", kExport);
    env.write(kStartLutName, lutFileText(0x00FF00, twoClasses()));
    MILut model;
    model.Form_Load();
    EXPECT_EQ(env.exit.status, kExitFailed);
    EXPECT_FALSE(std::filesystem::exists(nativePath(env.file(kStartLutName))));
  }
}

// A file that parses but whose stops the editor cannot take (cut short, a method or a value out of
// range) is reported as one that does not parse, and the editor still opens on its default.
TEST(LastUsedLut, AStartLutThatDoesNotReadIsReportedAndTheDefaultStays) {
  const struct {
    const char* what;
    std::string bytes;
    const char* said = "";
  } cases[] = {
      {"a field that is no number", " 0,2\r\n 0, 0, x, 1\r\n"},
      {"fewer stops than its header says", " 0,3\r\n 0, 0, 255, 1\r\n 1, 0, 255, 2\r\n"},
      {"a method beyond a byte", " 0,2\r\n 0, 999, 255, 1\r\n 1, 0, 255, 1\r\n"},
      {"a value beyond a float", " 0,2\r\n 0, 0, 255, 1\r\n 1E+300, 0, 255, 1\r\n"},
      {"larger than any LUT", " 0,2\r\n 0, 0, 255, 1\r\n 1, 0, 255, 1\r\n" + std::string(40 << 20, ' '),
       "too large to be a LUT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeServices env;
    env.write("col.tmp", kValues);
    env.write("lut.tmp", kExport);
    env.write(kStartLutName, c.bytes);
    CountedWindows windows;
    ScopedService<EditorWindowService> windowsScope(windows);
    MILut model;
    model.Form_Load();
    ASSERT_EQ(env.messages.shown.size(), 1u);
    EXPECT_EQ(env.messages.shown[0].title, "LoadLut");
    EXPECT_NE(env.messages.shown[0].text.find(c.said), std::string::npos) << env.messages.shown[0].text;
    EXPECT_FALSE(std::filesystem::exists(nativePath(env.file(kStartLutName))));
    EXPECT_EQ(model.LUTCtl1().editor().lutTable().size(), 2u) << "the default LUT";
    EXPECT_EQ(windows.shown, 1) << "the editor opens";
  }
}

// start.lut is taken only as a file of its own: a folder of that name is left alone, and a link is
// removed as the link, never what it points to.
TEST(LastUsedLut, RemovingStartLutRemovesNothingElse) {
  FakeServices env;
  env.write("col.tmp", kValues);
  env.write("lut.tmp", kExport);
  std::filesystem::create_directories(nativePath(env.file("start.lut/inside")));
  {
    MILut model;
    model.Form_Load();
    EXPECT_TRUE(env.messages.shown.empty());
    EXPECT_TRUE(std::filesystem::exists(nativePath(env.file("start.lut/inside"))));
    EXPECT_EQ(model.LUTCtl1().editor().lutTable().size(), 2u);
  }
#ifndef _WIN32  // links need rights a Windows user may lack
  std::filesystem::remove_all(nativePath(env.file(kStartLutName)));
  const std::string kept = lutFileText(0x00FF00, twoClasses());
  env.write("elsewhere.lut", kept);
  std::filesystem::create_symlink(nativePath(env.file("elsewhere.lut")), nativePath(env.file(kStartLutName)));
  MILut model;
  model.Form_Load();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nativePath(env.file(kStartLutName)))));
  EXPECT_EQ(env.read("elsewhere.lut"), kept);
#endif
}

}  // namespace
}  // namespace tintora
