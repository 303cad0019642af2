/*
 * Checks how CFileDialog::Show turns its properties into a FileDialogRequest and takes the answer
 * back, without a window on screen. The fake service in the fixture records each request and
 * answers with the buffer texts a test puts in dialogs, confirming unless told otherwise, so those
 * fields must be set before Show. Afterwards FileName and FileTitle hold the result, or stay as
 * they were on cancel or error, and errors land in services.messages.
 */
#include "util/file_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "support/fakes.h"
#include "support/file_dialog_fakes.h"

namespace tintora {

namespace {

using namespace std::string_literals;
using testing::FakeFileDialogs;
using testing::FakeServices;

struct DialogTest : ::testing::Test {
  FakeServices services;
  FakeFileDialogs dialogs;
  ScopedService<FileDialogService> scope{dialogs};
};

// A dialog's owner is never an untyped pointer, so a native handle cannot be taken for a widget.
static_assert(!std::is_convertible_v<void*, DialogOwner> && !std::is_constructible_v<DialogOwner, void*>);
// The conversion must be written out, as in DialogOwner(NativeWindow{...}), so a native handle is
// marked where it enters.
static_assert(!std::is_convertible_v<NativeWindow, DialogOwner>);

}  // namespace

TEST_F(DialogTest, PassesThePropertiesInTheDialogsForm) {
  int window = 0;
  const DialogOwner owner(NativeWindow{&window});
  CFileDialog dialog;
  dialog.DefaultExt = "lut";
  dialog.DialogTitle = "Save your LUT";
  dialog.FileName = "old.lut";
  dialog.Filter = "A|*.a|B|*.b";
  dialog.FilterIndex = 2;
  dialog.Flags = 0x3004;
  dialog.hWndParent = owner;
  dialog.InitialDir = "/luts";
  dialog.MaxFileSize = 12;
  dialog.Show(false);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  const FileDialogRequest& r = dialogs.requests[0];
  EXPECT_FALSE(r.openDialog);
  EXPECT_TRUE(r.owner == owner);
  // Each bar becomes a NUL and two NULs end the list. The s suffix keeps the NULs, since a plain
  // literal would be cut at the first one.
  EXPECT_EQ(r.filter, "A\0*.a\0B\0*.b\0\0"s);
  EXPECT_EQ(r.filterIndex, 2);
  // The buffer is filled up to MaxFileSize: 7 characters of old.lut and 5 NULs make 12.
  EXPECT_EQ(r.file, "old.lut\0\0\0\0\0"s);
  EXPECT_EQ(r.fileTitle, std::string(12, '\0'));
  EXPECT_EQ(r.initialDir, "/luts");
  EXPECT_EQ(r.title, "Save your LUT");
  EXPECT_EQ(r.defaultExt, "lut");
  EXPECT_EQ(r.flags, 0x3004);

  CFileDialog plain;
  plain.Show(true);
  ASSERT_EQ(dialogs.requests.size(), 2u);
  EXPECT_TRUE(dialogs.requests[1].openDialog);
  EXPECT_EQ(dialogs.requests[1].filter, "\0\0"s);
  EXPECT_EQ(dialogs.requests[1].file, std::string(260, '\0'));
}

TEST_F(DialogTest, AConfirmedNameComesBackWithoutItsNulsOrWhatLayPastThem) {
  struct Case {
    std::string proposed, written, fileName;
  } cases[] = {
      {"", "c:\\x\\y.lut\0"s, "c:\\x\\y.lut"},
      // The dialog leaves the tail of a longer proposed name past its result.
      {"c:\\x\\longer-name.lut", "c:\\x\\y.lut\0"s, "c:\\x\\y.lut"},
      {"", std::string(254, 'n') + '\0', std::string(254, 'n')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    CFileDialog dialog;
    // 254 characters and the closing NUL fill this buffer exactly, so the last case is the longest
    // name that fits.
    dialog.MaxFileSize = 255;
    dialog.FileName = c.proposed;
    dialogs.file = c.written;
    dialogs.fileTitle = "y.lut\0"s;
    ASSERT_TRUE(dialog.Show(false));
    EXPECT_EQ(dialog.FileName, c.fileName);
    EXPECT_EQ(dialog.FileTitle, "y.lut");
  }
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(DialogTest, AMultipleSelectionComesBackSeparatedByBlanks) {
  struct Case {
    std::string written, fileName;
  } cases[] = {
      {"c:\\x\0a.lut\0b.lut\0\0"s, "c:\\x a.lut b.lut"},
      {"\0\0"s, ""},
      {"no pair", "no pair"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    CFileDialog dialog;
    dialog.Flags = ofn::kAllowMultiSelect;
    // Sized to the answer exactly, so "no pair" takes up all 7 characters and has no NUL to end
    // it.
    dialog.MaxFileSize = static_cast<int16_t>(c.written.size());
    dialogs.file = c.written;
    ASSERT_TRUE(dialog.Show(true));
    EXPECT_EQ(dialog.FileName, c.fileName);
  }
}

TEST_F(DialogTest, CancelChangesNothingAndShowsNothing) {
  CFileDialog dialog;
  dialog.FileName = "kept.lut";
  dialog.FileTitle = "kept";
  dialogs.confirm = false;
  // The answer is there although the dialog is cancelled, so a Show that copied it back regardless
  // would be noticed.
  dialogs.file = "other.lut\0"s;
  EXPECT_FALSE(dialog.Show(false));
  EXPECT_EQ(dialog.FileName, "kept.lut");
  EXPECT_EQ(dialog.FileTitle, "kept");
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(DialogTest, AChosenNameLongerThanTheBufferIsReportedAndChangesNothing) {
  CFileDialog dialog;
  dialog.MaxFileSize = 255;
  dialog.FileName = "kept.lut";
  dialogs.nameTooLong = true;
  EXPECT_FALSE(dialog.Show(false));
  EXPECT_EQ(dialog.FileName, "kept.lut");
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].title, "Show");
  // The 254 is MaxFileSize, 255, less the closing NUL.
  EXPECT_EQ(services.messages.shown[0].text,
            "Error: 64. Bad file name: the name chosen is longer than the 254 characters a path may have");
}

TEST_F(DialogTest, AProposedNameLongerThanTheBufferIsReportedAndShowsNoDialog) {
  CFileDialog dialog;
  // Five characters cannot go into a buffer of 4, so Show fails before it reaches the service and
  // requests stays empty.
  dialog.MaxFileSize = 4;
  dialog.FileName = "abcde";
  EXPECT_FALSE(dialog.Show(false));
  EXPECT_TRUE(dialogs.requests.empty());
  EXPECT_EQ(dialog.FileName, "abcde");
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].title, "Show");
  EXPECT_EQ(services.messages.shown[0].text, "Error: 5. Invalid procedure call or argument");
}

}  // namespace tintora
