/*
 * Drives the LUT browser's model without a window: the tests call its event methods as a form
 * would and read back its lists, rows, rectangles and choice. The fixture fills a myLuts folder
 * for its tests, and Form_Load has to come before a file click, because it makes the listing that
 * the click's index refers to. A click turns a file into one or more rows, an option refits those
 * rows, and a row's select button or Cancel ends the showing. Problems are read back from the fake
 * message service.
 */
#include "browser/lut_browser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/build_paths.h"
#include "support/fakes.h"

namespace tintora {
namespace {

namespace fs = std::filesystem;
using testing::FakeServices;

std::string sample(const std::string& name) {
  return std::string(TINTORA_TEST_DATA) + "/luts/" + name;
}

// The services are declared before the browser, so they are set up first and torn down last. The
// browser exists before the constructor body writes the files, so a test sees them only once
// Form_Load has listed the folder.
struct LutBrowserTest : ::testing::Test {
  FakeServices services;
  LutBrowser browser;

  LutBrowserTest() {
    for (const char* name : {"five_stops.lut", "two_stops.lut"}) {
      fs::create_directories(services.file("myLuts"));
      fs::copy_file(sample(name), services.file("myLuts/") + name);
    }
    // "Sub b" and "a" tell the sort orders apart: by byte value the capital S would come first,
    // while the browser has to list "a" before it.
    fs::create_directories(services.file("myLuts/Sub b"));
    fs::create_directories(services.file("myLuts/a"));
    std::ofstream(services.file("myLuts/notes.txt")) << "x";
    // The capital extension checks that .LUT counts as a LUT file, and the capital name checks
    // that the file list ignores case when sorting.
    std::ofstream(services.file("myLuts/UPPER.LUT")) << " 0,2\r\n 0, 0, 0, 1\r\n 1, 0, 255, 1\r\n";
    // Data of 12 to 25 lie inside five_stops (0 to 40) but wholly above two_stops (0 to 10), so
    // one pair of files covers both the overlapping and the disjoint case.
    browser.setDataMin(12);
    browser.setDataMax(25);
  }
  // Gives files().size() for a name that is not listed, which the relisting test uses to show
  // absence. The index holds only for the current listing, so look it up again after a change of
  // folder, file type or content.
  std::size_t fileIndex(const std::string& name) {
    const auto& files = browser.files();
    return static_cast<std::size_t>(std::find(files.begin(), files.end(), name) - files.begin());
  }
};

TEST_F(LutBrowserTest, LoadOpensMyLutsWithItsLutFiles) {
  // Undoes the fixture's folder, so that Form_Load has to create it and then list it as empty.
  fs::remove_all(services.file("myLuts"));
  browser.Form_Load();
  EXPECT_TRUE(fs::is_directory(services.file("myLuts"))) << "a missing myLuts folder is created";
  EXPECT_EQ(browser.folder(), services.file("myLuts"));
  EXPECT_TRUE(browser.files().empty());
  EXPECT_FALSE(browser.drive().empty());
  EXPECT_EQ(browser.option(), 0);
}

// The last export's LUT heads myLuts as "Last used" and opens as itself; elsewhere a last.lut is a
// file like any other.
TEST_F(LutBrowserTest, TheLastExportsLutHeadsMyLutsAsLastUsed) {
  fs::copy_file(sample("two_stops.lut"), services.file("myLuts/last.lut"));
  fs::copy_file(sample("two_stops.lut"), services.file("myLuts/a/last.lut"));
  fs::copy_file(sample("two_stops.lut"), services.file("myLuts/a/b.lut"));
  browser.Form_Load();
  ASSERT_EQ(browser.files().size(), 4u);
  EXPECT_EQ(browser.files()[0], "last.lut");
  EXPECT_EQ(browser.fileLabel(0), "Last used");
  EXPECT_EQ(browser.fileLabel(1), "five_stops.lut");
  EXPECT_EQ(browser.fileLabel(3), "UPPER.LUT");
  browser.FileList_Click(0);
  EXPECT_EQ(browser.row(0).model->FilePath(), services.file("myLuts/last.lut"));
  browser.setFolder(services.file("myLuts/a"));
  EXPECT_EQ(browser.files(), (std::vector<std::string>{"b.lut", "last.lut"}));
  EXPECT_EQ(browser.fileLabel(1), "last.lut");
}

TEST_F(LutBrowserTest, ClassifyAgainMakesTheSavedClassesOfTheCurrentData) {
  // A recipe belongs to the LUT with the same stem in the same folder. The first can be used; the
  // second has a class count that is not a number.
  std::ofstream(services.file("myLuts/five_stops.classes")) << "method=jenks\nclasses=3\n";
  std::ofstream(services.file("myLuts/two_stops.classes")) << "method=jenks\nclasses=x\n";
  browser.Form_Load();
  const std::size_t five = fileIndex("five_stops.lut"), two = fileIndex("two_stops.lut");
  EXPECT_FALSE(browser.canClassifyAgain(five)) << "no data to class yet";
  // Three clear clusters put the breaks halfway across the gaps: (3 + 10) / 2 = 6.5 and (12 + 30)
  // / 2 = 21. With the two ends, three classes make a table of four entries.
  std::vector<ClassValue> values;
  for (double v : {1, 2, 3, 10, 11, 12, 30, 31, 32}) values.push_back({v, 1});
  browser.setClassData(ClassData(values));
  EXPECT_TRUE(browser.canClassifyAgain(five));
  EXPECT_FALSE(browser.canClassifyAgain(fileIndex("UPPER.LUT"))) << "no recipe beside it";

  browser.ClassifyAgain_Click(two);
  EXPECT_FALSE(browser.finished()) << "a recipe that cannot be used chooses nothing";
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_NE(services.messages.shown[0].text.find("two_stops.classes"), std::string::npos) << services.messages.shown[0].text;

  browser.ClassifyAgain_Click(five);
  ASSERT_TRUE(browser.finished());
  ASSERT_TRUE(browser.choice());
  ASSERT_EQ(browser.choice()->table.size(), 4u);
  EXPECT_EQ(browser.choice()->table[1].value, 6.5);
  EXPECT_EQ(browser.choice()->table[2].value, 21);
  EXPECT_EQ(browser.choice()->noDataColor, 16777215) << "the saved LUT's no-data colour";
}

TEST_F(LutBrowserTest, RelistingShowsALutSavedSinceTheLastLook) {
  browser.Form_Load();
  // Copied after the listing was made, so the name is missing until relist reads the folder again.
  // Relisting must also stay in the same folder.
  fs::copy_file(sample("two_stops.lut"), services.file("myLuts/saved just now.lut"));
  EXPECT_EQ(fileIndex("saved just now.lut"), browser.files().size());
  browser.relist();
  EXPECT_LT(fileIndex("saved just now.lut"), browser.files().size());
  EXPECT_EQ(browser.folder(), services.file("myLuts"));
}

TEST_F(LutBrowserTest, ListsFilesAndFolders) {
  browser.Form_Load();
  EXPECT_EQ(browser.files(), (std::vector<std::string>{"five_stops.lut", "two_stops.lut", "UPPER.LUT"}));
  const auto& folders = browser.folders();
  // The list holds the way down to the current folder, starting at the root, and then its
  // subfolders. That is why the last two entries are "a" and "Sub b", and why myLuts itself is
  // marked open.
  ASSERT_GE(folders.size(), 3u);
  EXPECT_EQ(folders[folders.size() - 2].label, "a");
  EXPECT_EQ(folders.back().label, "Sub b");
  EXPECT_FALSE(folders.back().open);
  const auto current =
      std::find_if(folders.begin(), folders.end(), [](const FolderEntry& e) { return e.label == "myLuts"; });
  ASSERT_NE(current, folders.end());
  EXPECT_TRUE(current->open);

  browser.DirList_Open(folders.size() - 1);
  EXPECT_EQ(browser.folder(), services.file("myLuts/Sub b"));
  EXPECT_TRUE(browser.files().empty());
  // Opening "Sub b" rebuilt the list, but entry 0 is still the root, whatever the depth of the
  // current folder.
  browser.DirList_Open(0);
  const std::string root = fs::path(services.folder.folder).root_path().string();
  EXPECT_EQ(browser.folder(), root);

  browser.setFolder(services.file("no such folder"));
  EXPECT_EQ(browser.folder(), root) << "a folder that cannot be listed leaves the lists as they were";
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].title, "DirList");
}

// "All colour ramps" lists the foreign files beside the .lut files; a style of two ramps gives two
// rows, percentages land on the data range, and a file that cannot be read names its line.
TEST_F(LutBrowserTest, AllColourRampsListsForeignFilesAndAStyleGivesARowPerRamp) {
  std::ofstream(services.file("myLuts/style.xml"))
      << "<qgis_style><colorramps>\n"
         "<colorramp type=\"gradient\" name=\"first\"><prop k=\"color1\" v=\"255,0,0,255\"/>"
         "<prop k=\"color2\" v=\"0,0,255,255\"/></colorramp>\n"
         "<colorramp type=\"gradient\" name=\"second\"><prop k=\"color1\" v=\"0,0,0,255\"/>"
         "<prop k=\"color2\" v=\"255,255,255,255\"/></colorramp>\n"
         "</colorramps></qgis_style>\n";
  // The percentages check the scaling: 0% must land on the data minimum 12 and 100% on the maximum
  // 25. The nv line gives the no-data colour, stored with red in the low byte, so 1 2 3 becomes
  // 0x030201.
  std::ofstream(services.file("myLuts/relief.txt")) << "0% 255 0 0\n100% 0 0 255\nnv 1 2 3\n";
  browser.Form_Load();
  EXPECT_EQ(browser.fileType(), 0u);
  EXPECT_EQ(browser.files(), (std::vector<std::string>{"five_stops.lut", "two_stops.lut", "UPPER.LUT"}));
  browser.FileType_Change(1);
  EXPECT_EQ(browser.files(), (std::vector<std::string>{"five_stops.lut", "notes.txt", "relief.txt", "style.xml",
                                                       "two_stops.lut", "UPPER.LUT"}));

  // Rows add up over the clicks: the style takes rows 0 and 1, the relief takes row 2 and the
  // unreadable notes take row 3. The row numbers below depend on this order.
  browser.FileList_Click(fileIndex("style.xml"));
  ASSERT_EQ(browser.rowCount(), 2u);
  EXPECT_EQ(browser.row(0).model->LutName(), "first");
  EXPECT_EQ(browser.row(1).model->LutName(), "second");
  EXPECT_EQ(browser.row(1).model->lut().back().color, 0xFFFFFF);

  browser.FileList_Click(fileIndex("relief.txt"));
  ColorBarRow& relief = browser.rowModel(2);
  EXPECT_EQ(relief.min(), "12");
  EXPECT_EQ(relief.max(), "25");
  EXPECT_EQ(relief.noDataColor(), 0x030201);

  EXPECT_TRUE(services.messages.shown.empty());
  // Files are listed without a check of their content, so notes.txt fails only on the click. The
  // failure gives one message and still leaves a row, with an empty table.
  browser.FileList_Click(fileIndex("notes.txt"));
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].title, "LoadLut");
  EXPECT_NE(services.messages.shown[0].text.find("line 1"), std::string::npos) << services.messages.shown[0].text;
  EXPECT_TRUE(browser.rowModel(3).lut().empty());

  browser.FileType_Change(0);
  EXPECT_EQ(browser.files().size(), 3u);
}

// A file of several ramps is read once, on the click: each row is handed its ramp, and the option
// buttons refit what the rows hold without reading again. Relative ramps land on the data range.
TEST_F(LutBrowserTest, AFileOfSeveralRampsIsReadOnce) {
  int reads = 0;
  // This browser gets its own reader, which counts its calls and ignores the path, so any listed
  // file yields the same three ramps. It does not share the fixture browser's state and needs its
  // own data range and Form_Load.
  LutBrowser counting([&](const std::string&) {
    ++reads;
    std::vector<Ramp> ramps(3);
    for (std::size_t k = 0; k < ramps.size(); ++k) {
      ramps[k].name = "ramp " + std::to_string(k);
      ramps[k].positions = RampPositions::Relative;
      // The last colour of each ramp is its index, so a row that was handed the wrong ramp shows
      // up in the colour check. The positions 0 and 1 must come out as 12 and 25.
      ramps[k].table = {LutEntry{0, 0, 255, 1, true}, LutEntry{1, 0, double(k), 1, true}};
    }
    return ramps;
  });
  counting.setDataMin(12);
  counting.setDataMax(25);
  counting.Form_Load();
  counting.FileList_Click(0);
  EXPECT_EQ(reads, 1);
  ASSERT_EQ(counting.rowCount(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(counting.rowModel(k).LutName(), "ramp " + std::to_string(k));
    EXPECT_EQ(counting.rowModel(k).lut().back().color, double(k));
    EXPECT_EQ(counting.rowModel(k).min(), "12");
    EXPECT_EQ(counting.rowModel(k).max(), "25");
  }
  // Ends on option 0, where a row shows its own range. For a relative ramp that is the data range
  // it was placed on, so the maximum is still 25.
  for (int16_t option : {1, 2, 0}) counting.Option_Click(option);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(counting.rowModel(2).max(), "25");
}

TEST_F(LutBrowserTest, RowsStackBelowEachOtherAndScroll) {
  browser.Form_Load();
  browser.FileList_Click(fileIndex("five_stops.lut"));
  ASSERT_EQ(browser.rowCount(), 1u) << "the first file uses the hidden row 0";
  EXPECT_TRUE(browser.row(0).visible);
  EXPECT_EQ(browser.row(0).model->FilePath(), services.file("myLuts/five_stops.lut"));

  browser.FileList_Click(fileIndex("five_stops.lut"));
  ASSERT_EQ(browser.rowCount(), 2u) << "the same file twice shows two rows";
  // Row i starts at i * 615, so the second row begins at 615. The content is 15 higher than its
  // rows: 630 for the first and 615 for each one after it.
  EXPECT_EQ(browser.row(1).rect, (LutBrowser::Rect{0, 615, 7575, 615}));
  EXPECT_EQ(browser.content.height, 630 + 615);
  EXPECT_FALSE(browser.vScroll.visible);

  // Brings the two rows to 200. The content is then 630 + 199 * 615 = 123015 high, well past
  // 32767, so a scroll range kept in 16 bits would overflow.
  for (int i = 0; i < 198; ++i) browser.FileList_Click(fileIndex("two_stops.lut"));
  ASSERT_EQ(browser.rowCount(), 200u);
  const int visible = browser.frame.height - browser.hScroll.rect.height;
  EXPECT_TRUE(browser.vScroll.visible);
  EXPECT_EQ(browser.vScroll.maximum, 630 + 199 * 615 - visible) << "the range must reach the last row, past 16 bits";
  EXPECT_GT(browser.vScroll.maximum, 32767);
  browser.VScroll_Change(browser.vScroll.maximum);
  // Scrolled to the maximum, the content's top is visible - 123015 and the last row ends at 123000
  // within it, which leaves the spare 15 below the row.
  EXPECT_EQ(browser.content.top + browser.row(199).rect.top + 615, visible - 15)
      << "the last row ends inside the panel";
}

TEST_F(LutBrowserTest, AnOptionRefitsEveryRow) {
  browser.Form_Load();
  browser.FileList_Click(fileIndex("five_stops.lut"));
  browser.FileList_Click(fileIndex("two_stops.lut"));
  browser.Option_Click(2);
  EXPECT_EQ(browser.option(), 2);
  for (std::size_t i = 0; i < browser.rowCount(); ++i) {
    EXPECT_EQ(browser.row(i).model->min(), "12");
    EXPECT_EQ(browser.row(i).model->max(), "25");
  }
  browser.FileList_Click(fileIndex("five_stops.lut"));
  EXPECT_EQ(browser.row(2).model->max(), "25") << "a new row takes the current option";

  // The three rows give just one message, because both five_stops rows overlap the data. The
  // refusal changes the row alone: the browser's own option stays 1.
  browser.Option_Click(1);  // two_stops (0..10) lies wholly below data 12..25: message A, option 0
  EXPECT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(browser.row(1).model->min(), "0") << "the refused row falls back to its own range";
  EXPECT_EQ(browser.row(1).model->max(), "10");
  EXPECT_EQ(browser.option(), 1);
}

TEST_F(LutBrowserTest, ChoosingARowGivesItsLutBackAndFinishes) {
  browser.Form_Load();
  browser.FileList_Click(fileIndex("two_stops.lut"));
  browser.FileList_Click(fileIndex("five_stops.lut"));
  // Starts a showing by clearing the finished flag and the last choice, while the rows stay. After
  // the showing, finished() is true for a selection and for Cancel alike, so a caller has to look
  // at choice() to tell them apart.
  browser.beginShowing();
  EXPECT_FALSE(browser.finished());
  browser.rowModel(1).SelectBtn_Click();
  EXPECT_TRUE(browser.finished());
  ASSERT_TRUE(browser.choice());
  EXPECT_EQ(browser.choice()->table.size(), 3u);
  EXPECT_EQ(browser.choice()->noDataColor, 16777215);

  browser.beginShowing();
  EXPECT_FALSE(browser.choice()) << "a new showing forgets the last choice";
  browser.Cancel_Click();
  EXPECT_TRUE(browser.finished());
  EXPECT_FALSE(browser.choice());
}

TEST_F(LutBrowserTest, LayoutFollowsTheWindowSize) {
  browser.Form_Resize(LutBrowser::kInnerWidth, LutBrowser::kInnerHeight);
  EXPECT_EQ(browser.driveList, (LutBrowser::Rect{60, 60, 2175, 315}));
  // Both lists share the height left under the drive list: (5580 - 435 - 60) / 2 gives 2542,
  // rounded down. The file list then gives up 375 of its half, 315 for the file type choice and 60
  // for the gap above it.
  EXPECT_EQ(browser.dirList, (LutBrowser::Rect{60, 435, 2175, 2542}));
  EXPECT_EQ(browser.fileList, (LutBrowser::Rect{60, 3037, 2175, 2542 - 375}));
  EXPECT_EQ(browser.fileTypeList, (LutBrowser::Rect{60, 3037 + 2542 - 315, 2175, 315}));
  EXPECT_EQ(browser.optionFrame.top, 5580 - 60 - 495);
  EXPECT_EQ(browser.cancel.top, browser.optionFrame.top);
  EXPECT_EQ(browser.cancel.left, 10170 - 60 - 735);
  EXPECT_EQ(browser.frame, (LutBrowser::Rect{2295, 60, 7815, 5580 - 180 - 495}));
  EXPECT_EQ(browser.vScroll.rect.left, 7815 - 195);
  EXPECT_EQ(browser.hScroll.rect.width, 7815 - 195);

  const LutBrowser::Rect before = browser.frame;
  browser.Form_Resize(10000, 10000, true);
  EXPECT_EQ(browser.frame, before) << "nothing is laid out while minimised";

  // The two lists stop shrinking at a height of 100. The panel would come to 30 - 2295 - 60 wide,
  // which is negative, so it keeps the rectangle it had.
  browser.Form_Resize(30, 30);
  EXPECT_EQ(browser.dirList.height, 100);
  EXPECT_EQ(browser.fileList.height, 100);
  EXPECT_EQ(browser.frame, before) << "a panel that would get a negative size keeps its last one";
  // The panel is now 4000 - 2295 - 60 = 1645 wide against rows of 7575. At the design width it is
  // 7815, less 195 for the vertical bar, so the rows fit and the sideways offset must go back to
  // 0.
  browser.Form_Resize(4000, 5580);
  EXPECT_TRUE(browser.hScroll.visible) << "a panel narrower than its rows scrolls sideways";
  browser.HScroll_Change(100);
  EXPECT_EQ(browser.content.left, -100);
  browser.Form_Resize(LutBrowser::kInnerWidth, LutBrowser::kInnerHeight);
  EXPECT_FALSE(browser.hScroll.visible);
  EXPECT_EQ(browser.content.left, 0) << "rows that fit again are not left scrolled behind a hidden bar";
}

TEST(FolderLists, DrivesWithoutDriveLetters) {
  // A mount table writes a space in a path as \040, which has to be decoded. The sysfs and tmpfs
  // lines must not become drives, and the home folder is added though no line mounts it.
  const std::string mounts =
      "sysfs /sys sysfs rw 0 0\n/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
      "/dev/sdc1 /mnt/data ext4 rw 0 0\ntmpfs /run/user/1000 tmpfs rw 0 0\n";
  const auto drives = drivesFromMounts(mounts, "/home/ann");
  EXPECT_EQ(drives, (std::vector<std::string>{"/", "/home/ann", "/media/ann/USB STICK", "/mnt/data"}));
  // The longest matching drive wins over "/", and a match has to end at a whole path component:
  // /mnt/database is not under /mnt/data and falls back to "/". Drive letters match without regard
  // to case.
  EXPECT_EQ(driveOfPath("/home/ann/tintora", drives), "/home/ann");
  EXPECT_EQ(driveOfPath("/mnt/data/luts", drives), "/mnt/data");
  EXPECT_EQ(driveOfPath("/mnt/database", drives), "/");
  EXPECT_EQ(driveOfPath("D:\\luts", {"c:", "d:"}), "d:");
}

}  // namespace
}  // namespace tintora
