#include "util/file_dialog_win32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "support/fakes.h"
#include "support/win32_test_window.h"
#include "util/misc_files.h"
#include "util/native_path.h"

namespace tintora {

namespace {

using testing::TestWindow;
using testing::ThreadTimer;

// Controls of the system's file dialog: the file type list and the file name box (an edit box in
// some versions of the dialog, a combo box with an edit box in others).
constexpr int kFileTypes = 0x470;
constexpr int kFileNameEdit = 0x480;
constexpr int kFileNameCombo = 0x47c;

struct SeenDialog {
  bool seen = false;
  std::string title;
  std::vector<std::string> fileTypes;
  int selectedType = -1;
};

// Once the dialog is up: notes its title and file types, types `name` (unless empty) and presses
// `button`.
std::function<bool()> answerDialog(HWND owner, SeenDialog& seen, const std::string& name, int button) {
  return [owner, &seen, name, button] {
    HWND dialog = GetActiveWindow();
    if (!dialog || dialog == owner) return false;
    seen.seen = true;
    char text[256] = {};
    GetWindowTextA(dialog, text, sizeof text);
    seen.title = text;
    HWND types = GetDlgItem(dialog, kFileTypes);
    const LRESULT count = SendMessageA(types, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char item[256] = {};
      SendMessageA(types, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
      seen.fileTypes.push_back(item);
    }
    seen.selectedType = static_cast<int>(SendMessageA(types, CB_GETCURSEL, 0, 0));
    if (!name.empty()) {
      const int box = GetDlgItem(dialog, kFileNameEdit) ? kFileNameEdit : kFileNameCombo;
      wchar_t wide[1024] = {};
      MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, wide, 1024);
      SetDlgItemTextW(dialog, box, wide);
    }
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    return true;
  };
}

// A window handle makes no owner unless it is named a native window.
static_assert(!std::is_constructible_v<DialogOwner, HWND>);

class FileDialogUnderWindows : public ::testing::Test {
 protected:
  FileDialogUnderWindows() {
    // The settings of the editor's save button.
    dialog.InitialDir = env.folder.folder;
    dialog.DefaultExt = "lut";
    dialog.DialogTitle = "Save your LUT";
    dialog.Filter = "Lut files (*.lut)|*.lut|All Files (*.*)|*.*";
    dialog.FilterIndex = 0;
    dialog.Flags = 0x3004;
    dialog.MaxFileSize = 255;
    dialog.hWndParent = DialogOwner(NativeWindow{owner.handle});
  }
  testing::FakeServices env;
  Win32FileDialogService service;
  ScopedService<FileDialogService> real{service};
  TestWindow owner{200, 150, 600, 400};
  CFileDialog dialog;
};

}  // namespace

TEST_F(FileDialogUnderWindows, SaveDialogTakesTheFilterAndGivesTheChosenPath) {
  ASSERT_TRUE(owner.handle) << "no window could be created (is a display there?)";
  // An existing file, so that the dialog asks nothing more before it closes.
  env.write("mylut.lut", "");
  SeenDialog seen;
  ThreadTimer answer(50, answerDialog(owner.handle, seen, "mylut", IDOK));
  ASSERT_TRUE(dialog.Show(false));
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.title, "Save your LUT");
  EXPECT_EQ(seen.fileTypes, (std::vector<std::string>{"Lut files (*.lut)", "All Files (*.*)"}));
  EXPECT_EQ(seen.selectedType, 0);
  EXPECT_EQ(dialog.FileName, joinPath(env.folder.folder, "mylut.lut")) << "the default extension is added";
  EXPECT_EQ(dialog.FileTitle, "mylut.lut");
  EXPECT_TRUE(env.messages.shown.empty());
}

// Paths of more than 260 characters are not tried here: Wine's own dialog (8.0) cannot show such a
// folder and ends the process.
TEST_F(FileDialogUnderWindows, FoldersInAnyScriptComeBackWhole) {
  ASSERT_TRUE(owner.handle);
  const struct {
    const char* what;
    std::string folder;
  } cases[] = {
      {"Greek and Cyrillic", "\u03a7\u03c1\u03ce\u03bc\u03b1\u03c4\u03b1 \u0426\u0432\u0435\u0442\u0430"},
      {"Latin beyond the code page", "Mapas de cor \u2014 S\u00e3o Tom\u00e9 \u0103\u0219"},
  };
  dialog.MaxFileSize = 32767;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = joinPath(env.folder.folder, c.folder);
    std::error_code ec;
    std::filesystem::create_directories(nativePath(folder), ec);
    ASSERT_FALSE(ec) << ec.message();
    dialog.InitialDir = folder;
    // Typed as a whole path, so it does not matter which folder the dialog opened in.
    const std::string typed = joinPath(folder, "chosen.lut");
    // An existing file, so that the dialog asks nothing more before it closes.
    std::FILE* existing = openFile(typed, "wb");
    ASSERT_TRUE(existing);
    std::fclose(existing);
    SeenDialog seen;
    ThreadTimer answer(50, answerDialog(owner.handle, seen, typed, IDOK));
    ASSERT_TRUE(dialog.Show(false));
    EXPECT_EQ(dialog.FileName, typed);
    EXPECT_EQ(dialog.FileTitle, "chosen.lut");
  }
  EXPECT_TRUE(env.messages.shown.empty());
}

TEST_F(FileDialogUnderWindows, ANameLongerThanTheBufferIsAMessage) {
  ASSERT_TRUE(owner.handle);
  env.write("a-name-longer-than-the-buffer.lut", "");
  dialog.MaxFileSize = 12;
  SeenDialog seen;
  ThreadTimer answer(50, answerDialog(owner.handle, seen, "a-name-longer-than-the-buffer", IDOK));
  EXPECT_FALSE(dialog.Show(false));
  ASSERT_EQ(env.messages.shown.size(), 1u);
  EXPECT_EQ(env.messages.shown[0].title, "Show");
  EXPECT_EQ(env.messages.shown[0].text,
            "Error: 64. Bad file name: the name chosen is longer than the 11 characters a path may have");
}

TEST_F(FileDialogUnderWindows, CancelledOpenDialogLeavesTheName) {
  ASSERT_TRUE(owner.handle);
  dialog.DialogTitle = "";
  dialog.FilterIndex = 2;
  dialog.FileName = "proposed.lut";
  SeenDialog seen;
  ThreadTimer answer(50, answerDialog(owner.handle, seen, "", IDCANCEL));
  EXPECT_FALSE(dialog.Show(true));
  ASSERT_TRUE(seen.seen);
  EXPECT_FALSE(seen.title.empty()) << "an empty title gives the system's own";
  EXPECT_EQ(seen.selectedType, 1) << "FilterIndex 2 selects the second pair";
  EXPECT_EQ(dialog.FileName, "proposed.lut");
  EXPECT_TRUE(env.messages.shown.empty());
}

}  // namespace tintora
