/*
 * Runs the LUT save path against fake services and a fake file dialog, then compares the dialog
 * request, the messages shown and the bytes on disk. cmdSaveFlow takes its path from the dialog,
 * so a test fills dialogs.file, and where needed chosenType and confirm, before the call.
 * LutSaveAs gets the path directly, which lets the overwrite question and the failures be tested
 * without a dialog. What was shown is kept from call to call, so loops that count messages clear
 * the list first.
 */
#include "editor/lut_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fakes.h"
#include "support/file_dialog_fakes.h"
#include "util/misc_files.h"

namespace tintora {

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::FakeFileDialogs;
using testing::FakeServices;

// Must stay in step with kFileText, which lists the same four numbers per stop in the same order.
// The middle colour 65280 is 0x00FF00, the green that the other formats write as 0, 255, 0.
const LutTable kTable = {LutEntry::stop(0, kLin, 0, 50), LutEntry::stop(50, kLog, 65280, 100),
                         LutEntry::stop(100, kNone, 16777215, 100)};
// The first line holds the 255 handed to the save call and the number of stops, 3. Lines end in CR
// LF, also on platforms whose own line end is LF.
const std::string kFileText =
    " 255,3\r\n"
    " 0, 0, 0, 50\r\n"
    " 50, 1, 65280, 100\r\n"
    " 100, 5, 16777215, 100\r\n";

// scope refers to dialogs, so it is declared after it and destroyed before it.
struct SaveTest : ::testing::Test {
  FakeServices services;
  FakeFileDialogs dialogs;
  ScopedService<FileDialogService> scope{dialogs};
  std::string myLuts() const { return joinPath(services.folder.folder, "myLuts"); }
};

}  // namespace

TEST_F(SaveTest, SavesIntoMyLutsCreatedWhenMissing) {
  // The address of a local is a non-null handle unlike a default one, so the owner comparison
  // below cannot pass by accident.
  int editor = 0;
  const DialogOwner owner(NativeWindow{&editor});
  const std::string path = myLuts() + "/ramp.lut";
  dialogs.file = path + '\0';
  cmdSaveFlow(kTable, 255, owner);

  ASSERT_EQ(dialogs.requests.size(), 1u);
  const FileDialogRequest& r = dialogs.requests[0];
  EXPECT_FALSE(r.openDialog);
  EXPECT_TRUE(r.owner == owner) << "the owner passes through as it came";
  EXPECT_EQ(r.initialDir, myLuts());
  EXPECT_EQ(r.title, "Save your LUT");
  EXPECT_EQ(r.defaultExt, "lut");
  // The s suffix keeps the embedded NULs; as a plain C string the text would end at the first one.
  // Each label and pattern ends in a NUL, and one more closes the list.
  EXPECT_EQ(r.filter,
            "Lut files (*.lut)\0*.lut\0GMT palettes (*.cpt)\0*.cpt\0GDAL colour relief (*.txt)\0*.txt\0"
            "QGIS styles (*.xml)\0*.xml\0ParaView presets (*.json)\0*.json\0All Files (*.*)\0*.*\0\0"s);
  EXPECT_EQ(r.filterIndex, 0);
  EXPECT_EQ(r.flags, 0x3004);
  EXPECT_EQ(r.file.size(), 32767u) << "room for the longest path Windows has";
  // Nothing in this test makes myLuts, so finding the file there also shows that the flow created
  // the folder.
  EXPECT_EQ(services.read("myLuts/ramp.lut"), kFileText);
  EXPECT_TRUE(services.messages.shown.empty());
}

// The type chosen in the dialog decides the format; "All Files" goes by the name's extension.
TEST_F(SaveTest, TheChosenFileTypeDecidesTheFormat) {
  struct Case {
    int type;
    const char* name;
    const char* begins;
  };
  // Types count from 1 in the order of the filter, so 2 is *.cpt and 6 is All Files. Under 6,
  // f.cpt becomes a palette by its extension, while the unknown .dat falls back to the LUT text.
  const Case cases[] = {
      {1, "a.lut", " 255,3\r\n"},
      {2, "b.cpt", "# b\n# COLOR_MODEL = RGB\n0\t0/0/0\t50\t0/255/0\n"},
      {3, "c.txt", "0 0 0 0\n50 0 255 0\n"},
      {4, "d.xml", "<!DOCTYPE qgis_style>\n"},
      {5, "e.json", "[\n  {\n    \"ColorSpace\": \"RGB\",\n    \"Name\": \"e\","},
      {6, "f.cpt", "# f\n# COLOR_MODEL = RGB\n"},
      {6, "g.dat", " 255,3\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.chosenType = c.type;
    dialogs.file = myLuts() + "/" + c.name + '\0';
    cmdSaveFlow(kTable, 255, nullptr);
    const std::string text = services.read(std::string("myLuts/") + c.name);
    // Only the start is compared. A file shorter than that makes substr return less, so the check
    // fails instead of throwing.
    EXPECT_EQ(text.substr(0, std::string(c.begins).size()), c.begins);
  }
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(SaveTest, CancellingTheDialogWritesNothingAndShowsNothing) {
  // is_empty throws on a missing path, so the folder is made first.
  fs::create_directory(myLuts());
  dialogs.confirm = false;
  // A name is filled in although the dialog is cancelled, so a flow that looked only at the name
  // would write a file and fail here.
  dialogs.file = myLuts() + "/ramp.lut\0"s;
  cmdSaveFlow(kTable, 255, nullptr);
  EXPECT_TRUE(fs::is_empty(myLuts()));
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(SaveTest, AMyLutsThatCannotBeMadeOpensTheDialogInTheProgramFolder) {
  // A plain file of that name makes creating the folder fail.
  services.write("myLuts", "a file in the way");
  dialogs.confirm = false;
  cmdSaveFlow(kTable, 255, nullptr);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].initialDir, services.folder.folder);
}

TEST_F(SaveTest, TheOverwriteQuestionWorksBothWays) {
  for (const char* name : {"old.lut", ".hidden.lut"}) {
    for (MessageResult answer : {MessageResult::Cancel, MessageResult::Ok}) {
      SCOPED_TRACE(std::string(name) + (answer == MessageResult::Ok ? " OK" : " Cancel"));
      // Put back in each of the four rounds, because the OK answer replaces the content.
      services.write(name, "old");
      services.messages.shown.clear();
      services.messages.reply = answer;
      const std::string path = services.file(name);
      LutSaveAs(path, kTable, 255);
      ASSERT_EQ(services.messages.shown.size(), 1u);
      EXPECT_EQ(services.messages.shown[0].text, "Overwrite " + path + " ?");
      EXPECT_EQ(services.messages.shown[0].title, "File exists ...");
      EXPECT_EQ(services.messages.shown[0].buttons, MessageButtons::OkCancel);
      EXPECT_EQ(services.read(name), answer == MessageResult::Ok ? kFileText : "old");
    }
  }
}

TEST_F(SaveTest, AFailedSaveShowsOneMessageAndChangesNothingOnDisk) {
  services.write("ro.lut", "old");
  fs::permissions(services.file("ro.lut"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  struct Case {
    std::string path, report;
    std::size_t question;  // 1 when the overwrite question comes first
  } cases[] = {{services.file("ro.lut"), "Path/File access error", 1}, {services.file("gone/x.lut"), "Path not found", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    services.messages.shown.clear();
    LutSaveAs(c.path, kTable, 255);
    const auto& shown = services.messages.shown;
    // question is both the count of earlier messages and the index of the error. For ro.lut the
    // question is at 0 and the error at 1, two in all; gone/x.lut has no file to overwrite, so its
    // error is at 0.
    ASSERT_EQ(shown.size(), c.question + 1);
    EXPECT_EQ(shown[c.question].title, "");
    EXPECT_EQ(shown[c.question].text, "Can't access: " + c.path + "\n" + c.report);
    EXPECT_EQ(shown[c.question].buttons, MessageButtons::Ok);
  }
  EXPECT_EQ(services.read("ro.lut"), "old");
  EXPECT_FALSE(fs::exists(services.file("gone")));
  // ro.lut is the one entry left, so a failed save leaves no partial or temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(services.folder.folder), fs::directory_iterator()), 1);
}

}  // namespace tintora
