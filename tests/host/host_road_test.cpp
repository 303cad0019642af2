#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "host/automation.h"
#include "host/startup_model.h"
#include "support/fakes.h"
#include "util/misc_files.h"
#include "util/native_path.h"

namespace tintora {

namespace {

using testing::FakeServices;

const char* kValues = "0,1\r\n50,2\r\n100,3\r\n";
const char* kExport = "50,5\r\n0,17\r\n100,3\r\n7,9\r\n";

// Runs the road as a user would: start-up, then OK in the editor.
void runRoad(MILut& model, const FakeServices& env) {
  model.Form_Load();
  if (env.exit.ends == 0) model.LUTCtl1().editor().OK_Click();
}

std::string messagesOf(const FakeServices& env) {
  std::string out;
  for (const auto& m : env.messages.shown) out += "[" + m.title + "] " + m.text + "\n";
  return out;
}

}  // namespace

TEST(HostRoad, OkWritesOneColourPerObjectAndNotifiesTheHost) {
  for (char separator : {'.', ','}) {
    FakeServices env;
    env.separator.decimal = separator;
    env.write("col.tmp", kValues);
    env.write("lut.tmp", kExport);
    MILut model;
    runRoad(model, env);
    const std::string expected = separator == '.'
                                     ? "5.00,8421504.00\r\n17.00,0.00\r\n3.00,16777215.00\r\n9.00,0.00\r\n"
                                     : "5,00,8421504,00\r\n17,00,0,00\r\n3,00,16777215,00\r\n9,00,0,00\r\n";
    EXPECT_EQ(env.read("lut.tmp"), expected);
    EXPECT_EQ(env.automation.allReceived(), std::vector<std::string>{"HUEPAINT.MBX G0"});
    EXPECT_EQ(env.exit.ends, 1);
    EXPECT_EQ(env.exit.status, kExitDone);
    EXPECT_EQ(messagesOf(env), "");
  }
}

// Cancel in the editor or OK in the start-up window: nothing written, nobody told, a normal end.
TEST(HostRoad, CancelEndsNormallyWithoutWritingOrTelling) {
  for (const bool startupOk : {false, true}) {
    SCOPED_TRACE(startupOk ? "the start-up window's OK" : "the editor's Cancel");
    FakeServices env;
    env.write("col.tmp", kValues);
    env.write("lut.tmp", kExport);
    MILut model;
    model.Form_Load();
    if (startupOk)
      model.OK_Click();
    else
      model.LUTCtl1().editor().Cancel_Click();
    EXPECT_EQ(env.exit.ends, 1);
    EXPECT_EQ(env.exit.status, kExitDone);
    EXPECT_EQ(env.read("lut.tmp"), kExport);
    EXPECT_TRUE(env.automation.allReceived().empty());
  }
}

// A script that starts the program tells by the exit status whether the host heard the outcome.
TEST(HostRoad, AHostThatCannotBeToldGivesItsOwnExitStatus) {
  for (const bool exportFails : {false, true}) {
    SCOPED_TRACE(exportFails ? "after a failed export" : "after a completed export");
    FakeServices env;
    env.automation.running = false;
    env.write("col.tmp", kValues);
    env.write("lut.tmp", exportFails ? "" : kExport);
    MILut model;
    runRoad(model, env);
    EXPECT_EQ(env.exit.ends, 1);
    EXPECT_EQ(env.exit.status, kExitHostMissing);
    EXPECT_EQ(env.messages.shown.back().text, "Unable to find MapInfo application running");
  }
}

// The program folder's name need not be text of the local code page.
TEST(HostRoad, RunsInAFolderOutsideTheCodePage) {
  FakeServices env;
  env.folder.folder = env.file(testing::kOddFolderName);
  std::filesystem::create_directory(nativePath(env.folder.folder));
  env.write("col.tmp", kValues);
  env.write("lut.tmp", kExport);
  MILut model;
  runRoad(model, env);
  EXPECT_EQ(env.read("lut.tmp"), "5.00,8421504.00\r\n17.00,0.00\r\n3.00,16777215.00\r\n9.00,0.00\r\n");
  EXPECT_EQ(env.automation.allReceived(), std::vector<std::string>{"HUEPAINT.MBX G0"});
  EXPECT_EQ(messagesOf(env), "");
}

TEST(HostRoad, ValuesFileReadOnAnySetting) {
  for (char separator : {'.', ','}) {
    FakeServices env;
    env.separator.decimal = separator;
    env.write("col.tmp", "1.5,3\r\n2,7\r\n");
    MILut model;
    model.Form_Load();
    EXPECT_EQ(model.InputArray.values, (std::vector<double>{1.5, 2}));
    EXPECT_EQ(model.InputArray.counts, (std::vector<double>{3, 7}));
    EXPECT_EQ(env.exit.ends, 0);
  }
}

TEST(HostRoad, ColoursFollowTheLutAndItsNoDataColour) {
  FakeServices env;
  env.write("col.tmp", kValues);
  env.write("lut.tmp", "0,1\r\n50,2\r\n100,3\r\n");
  MILut model;
  model.Form_Load();
  // Pure green from 10 to 60, "None": 0 and 100 fall outside and take the no-data colour (red).
  model.LUTCtl1().editor().setNoDataColor(0x0000FF);
  model.LUTCtl1().editor().SetLutTable({LutEntry::stop(10, kNone, 0x00FF00, 60), LutEntry::stop(60, kLin, 0, 60)});
  model.LUTCtl1().editor().OK_Click();
  EXPECT_EQ(env.read("lut.tmp"), "1.00,16711680.00\r\n2.00,65280.00\r\n3.00,16711680.00\r\n");
}

// Bad input: each case gives its outcome and never loses lut.tmp.
TEST(HostRoad, BadInput) {
  std::string full, fullExport, fullWritten;  // 32767 lines: the most the tables hold
  for (int i = 0; i < 32767; ++i) {
    full += std::to_string(i) + ",1\r\n";
    fullExport += "0," + std::to_string(i) + "\r\n";  // the first stop's value: black
    fullWritten += std::to_string(i) + ".00,0.00\r\n";
  }
  const std::string tooLong = full + "1,1\r\n";
  const struct Case {
    const char* name;
    const char* values;    // nullptr: no col.tmp
    std::string exported;  // "-": no lut.tmp
    const char* written;   // the expected lut.tmp afterwards; nullptr: unchanged
    const char* host;      // the command the host receives, "" none
    const char* messages;
    int exitStatus;
  } cases[] = {
      {"no values file", nullptr, kExport, nullptr, "", "", kExitFailed},
      {"empty values file", "", kExport, nullptr, "", "[] The values file @/col.tmp holds no values.\n", kExitFailed},
      {"text field", "0,1\r\n100,3\r\n50,x\r\n", "0,1\r\n100,2\r\n", "1.00,0.00\r\n2.00,16777215.00\r\n", "G0",
       "[GetOrderedFile] Error: 13. Type mismatch\n", kExitDone},
      {"text on the first line", "a,1\r\n", kExport, nullptr, "",
       "[GetOrderedFile] Error: 13. Type mismatch\n[] The values file @/col.tmp holds no values.\n", kExitFailed},
      {"missing field", "0,1\r\n100,1\r\n50\r\n", "0,1\r\n", "1.00,0.00\r\n", "G0",
       "[GetOrderedFile] Error: 13. Type mismatch\n", kExitDone},
      {"three fields", "0,1\r\n100,1\r\n50,2,3\r\n", "0,1\r\n", "1.00,0.00\r\n", "G0",
       "[GetOrderedFile] Error: 13. Type mismatch\n", kExitDone},
      {"quoted field", "0,1\r\n100,1\r\n\"50\",2\r\n", "0,1\r\n", "1.00,0.00\r\n", "G0",
       "[GetOrderedFile] Error: 13. Type mismatch\n", kExitDone},
      {"blank lines", "0,1\r\n\r\n100,2\r\n\r\n", "100,4\r\n", "4.00,16777215.00\r\n", "G0", "", kExitDone},
      {"LF only", "0,1\n100,2\n", "100,4\n0,5\n", "4.00,16777215.00\r\n5.00,0.00\r\n", "G0", "", kExitDone},
      {"CR only", "0,1\r100,2\r", "100,4\r0,5", "4.00,16777215.00\r\n5.00,0.00\r\n", "G0", "", kExitDone},
      {"full tables", full.c_str(), fullExport, fullWritten.c_str(), "G0", "", kExitDone},
      {"too many values", tooLong.c_str(), kExport, nullptr, "", "[getFileLineNumber] Error: 6. Overflow\n",
       kExitFailed},
      // A value past the float range overflows while the editor takes the values: reported, the host
      // told of the failure, the program ended (no bare start-up window).
      {"overflow at start-up", "0,1\r\n1e308,2\r\n", kExport, nullptr, "G-1", "[] Error: 6. Overflow\n", kExitFailed},
      {"no export file", kValues, "-", nullptr, "", "", kExitFailed},
      {"empty export file", kValues, "", nullptr, "G-1", "[] Error: 9. Subscript out of range\n", kExitFailed},
      {"export line of three fields", kValues, "0,1\r\n0,1,2\r\n", nullptr, "G-1",
       "[OutPutFile] Error: 13. Type mismatch\n[] Can't find export values table\n", kExitFailed},
      {"too many export lines", kValues, tooLong, nullptr, "G-1", "[getFileLineNumber] Error: 6. Overflow\n",
       kExitFailed},
      {"text key and value", kValues, "\"x\",\"k\"\r\n100,\r\n", "k,0.00\r\n,16777215.00\r\n", "G0", "", kExitDone},
      {"first record fails after its first field", "1,ten\r\n2,3\r\n", kExport, nullptr, "",
       "[GetOrderedFile] Error: 13. Type mismatch\n[] The values file @/col.tmp holds no values.\n", kExitFailed},
      {"export of blank lines only", kValues, "\r\n  \r\n\t\r\n", nullptr, "G-1",
       "[] Error: 9. Subscript out of range\n", kExitFailed},
      {"values out of order, one repeated", "100,1\r\n0,2\r\n50,3\r\n100,4\r\n", "0,1\r\n50,2\r\n100,3\r\n",
       "1.00,0.00\r\n2.00,8421504.00\r\n3.00,16777215.00\r\n", "G0", "", kExitDone},
      {"UTF-8 byte-order marks",
       "\xEF\xBB\xBF"
       "0,1\r\n50,2\r\n100,3\r\n",
       "\xEF\xBB\xBF"
       "50,5\r\n0,17\r\n",
       "5.00,8421504.00\r\n17.00,0.00\r\n", "G0", "", kExitDone},
      {"UTF-16 values file",
       "\xFF\xFE"
       "0",
       kExport, nullptr, "",
       "[GetOrderedFile] Error: 13. The file is UTF-16 text; save it as ANSI or UTF-8 text\n"
       "[] The values file @/col.tmp holds no values.\n",
       kExitFailed},
      {"UTF-16 export file", kValues,
       std::string("\xFF\xFE"
                   "5\0"
                   "0\0"
                   ",\0"
                   "5\0",
                   10),
       nullptr, "G-1",
       "[OutPutFile] Error: 13. The file is UTF-16 text; save it as ANSI or UTF-8 text\n"
       "[] Can't find export values table\n",
       kExitFailed},
      {"quoted keys holding commas", kValues, "100,\"a,b\"\r\n0, \" c \"\r\n50,\",\"\r\n",
       "\"a,b\",16777215.00\r\n c ,0.00\r\n\",\",8421504.00\r\n", "G0", "", kExitDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServices env;
    if (c.values) env.write("col.tmp", c.values);
    if (c.exported != "-") env.write("lut.tmp", c.exported);
    MILut model;
    runRoad(model, env);
    std::string expectedMessages = c.messages;
    for (auto at = expectedMessages.find("@/"); at != std::string::npos; at = expectedMessages.find("@/"))
      expectedMessages.replace(at, 2, joinPath(env.folder.folder, ""));
    EXPECT_EQ(messagesOf(env), expectedMessages);
    if (c.exported != "-") {
      EXPECT_EQ(env.read("lut.tmp"), c.written ? std::string(c.written) : c.exported);
    }
    const auto received = env.automation.allReceived();
    EXPECT_EQ(received.empty() ? "" : received.front().substr(received.front().find(' ') + 1), c.host);
    EXPECT_LE(received.size(), 1u);
    EXPECT_EQ(env.exit.ends, 1) << "every road ends the program once";
    EXPECT_EQ(env.exit.status, c.exitStatus);
  }
}

// What is planted where the export's temporary file used to go changes nothing: the export
// completes and the planted thing, and what a link points to, stay as they were.
TEST(HostRoad, ThingsPlantedBesideTheExportFileAreLeftAlone) {
  namespace fs = std::filesystem;
#ifdef _WIN32
  for (bool link : {false}) {
#else
  for (bool link : {false, true}) {
#endif
    SCOPED_TRACE(link ? "a link to another file" : "a folder");
    FakeServices env;
    env.write("col.tmp", kValues);
    env.write("lut.tmp", kExport);
    env.write("victim", "precious");
    const fs::path planted = nativePath(env.file("lut.tmp.~0.tmp"));
    if (link)
      fs::create_symlink(nativePath(env.file("victim")), planted);
    else
      fs::create_directory(planted);
    MILut model;
    runRoad(model, env);
    EXPECT_EQ(env.read("lut.tmp"), "5.00,8421504.00\r\n17.00,0.00\r\n3.00,16777215.00\r\n9.00,0.00\r\n");
    EXPECT_EQ(env.read("victim"), "precious");
    EXPECT_EQ(fs::symlink_status(planted).type(), link ? fs::file_type::symlink : fs::file_type::directory);
    EXPECT_EQ(env.automation.allReceived(), std::vector<std::string>{"HUEPAINT.MBX G0"});
    EXPECT_EQ(messagesOf(env), "");
  }
}

TEST(HostRoad, ReadOnlyExportOrFolderKeepsTheOldTable) {
  namespace fs = std::filesystem;
#ifdef _WIN32
  // Windows ignores the read-only mark of a folder: files in it can still be created.
  for (bool folderReadOnly : {false}) {
#else
  for (bool folderReadOnly : {false, true}) {
#endif
    SCOPED_TRACE(folderReadOnly ? "read-only folder" : "read-only lut.tmp");
    FakeServices env;
    env.write("col.tmp", kValues);
    env.write("lut.tmp", kExport);
    fs::permissions(folderReadOnly ? fs::path(env.folder.folder) : fs::path(env.file("lut.tmp")),
                    fs::perms::owner_read | fs::perms::owner_exec);
    MILut model;
    runRoad(model, env);
    EXPECT_EQ(env.read("lut.tmp"), kExport);
    EXPECT_EQ(env.automation.allReceived(), std::vector<std::string>{"HUEPAINT.MBX G-1"});
    ASSERT_EQ(env.messages.shown.size(), 1u);
    EXPECT_EQ(env.messages.shown[0].title, "AppendToTextFile");
    EXPECT_EQ(env.exit.status, kExitFailed);
  }
}

TEST(HostRoad, NotifyHostFindsTheCompanionByItsWholeUpperCasedName) {
  using App = testing::FakeAutomation::Application;
  const struct Case {
    const char* name;
    std::vector<App> apps;
    bool running;
    std::vector<std::string> received;
    bool unable;
  } cases[] = {
      {"exact", {{"HUEPAINT.MBX"}}, true, {"HUEPAINT.MBX G-1"}, false},
      {"lower case", {{"other.mbx"}, {"huepaint.mbx"}}, true, {"huepaint.mbx G-1"}, false},
      {"text around", {{"xHUEPAINT.MBX"}, {"HUEPAINT.MBX "}, {"C:\\HUEPAINT.MBX"}}, true, {}, true},
      {"first match only", {{"HuePaint.mbx"}, {"HUEPAINT.MBX"}}, true, {"HuePaint.mbx G-1"}, false},
      {"not running", {{"HUEPAINT.MBX"}}, false, {}, true},
      {"Do fails", {App("HUEPAINT.MBX", true)}, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServices env;
    env.automation.applications = c.apps;
    env.automation.running = c.running;
    EXPECT_EQ(NotifyHost(-1), !c.unable);
    EXPECT_EQ(env.automation.allReceived(), c.received);
    EXPECT_EQ(env.automation.attachedProgId, "MapInfo.Application");
    if (c.unable) {
      ASSERT_EQ(env.messages.shown.size(), 1u);
      EXPECT_EQ(env.messages.shown[0].text, "Unable to find MapInfo application running");
      EXPECT_EQ(env.messages.shown[0].title, "Problem");
      EXPECT_EQ(env.messages.shown[0].icon, MessageIcon::Critical);
    } else {
      EXPECT_TRUE(env.messages.shown.empty());
    }
    EXPECT_EQ(env.exit.ends, 0) << "ending the program is the caller's";
  }
  FakeServices env;
  env.automation.applications = {{"HUEPAINT.MBX"}, {"OTHER.MBX"}};
  NotifyHost(0);
  EXPECT_EQ(env.automation.allReceived(), std::vector<std::string>{"HUEPAINT.MBX G0"});
  EXPECT_EQ(env.automation.namesRead, 1);  // later elements are not looked at
}

#ifndef _WIN32
// Under a file-size limit (ulimit -f) the rewritten lut.tmp cannot be written whole: the export takes
// the disk-full road (the report, G-1, a failed exit) and leaves the host's table and nothing else.
// In a process of its own with SIGXFSZ at its default, which used to end the program mid-write with
// a temporary file left in the exchange folder and the host told nothing.
TEST(HostRoad, AFileSizeLimitFailsTheExportAsAFullDisk) {
  FakeServices env;
  std::string exported;
  for (int k = 0; k < 2000; ++k) exported += std::to_string(k % 101) + "," + std::to_string(k) + "\r\n";
  env.write("col.tmp", kValues);
  env.write("lut.tmp", exported);
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 20000;  // below the rewritten table's size
        setrlimit(RLIMIT_FSIZE, &limit);
        MILut model;
        runRoad(model, env);
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(nativePath(env.folder.folder)))
          files += entry.is_regular_file() ? 1 : 0;
        const auto received = env.automation.allReceived();
        const bool reported = messagesOf(env).find("Error: 61. Disk full") != std::string::npos;
        const bool told = received == std::vector<std::string>{"HUEPAINT.MBX G-1"};
        // last.lut, written beside, never replaces the old one for an export that failed.
        const bool kept = env.read("lut.tmp") == exported && files == 2 &&
                          !std::filesystem::exists(nativePath(env.file("myLuts/last.lut")));
        std::_Exit(!reported ? 1 : !told ? 2 : !kept ? 3 : env.exit.status == kExitFailed ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace tintora
