#include "host/startup_model.h"

#include <exception>
#include <functional>
#include <future>

#include "host/automation.h"
#include "host/builtin_presets.h"
#include "host/colour_export.h"
#include "host/exchange_table.h"
#include "host/start_lut.h"
#include "lut/last_used_lut.h"
#include "lut/lut_file.h"
#include "util/misc_files.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"
#include "util/side_by_side.h"

namespace tintora {

namespace {
constexpr const char* kValuesFile = "col.tmp";
constexpr const char* kExportFile = "lut.tmp";
}  // namespace

MILut::MILut() : lutControl_(std::make_unique<LUTCtl>()) {
  lutControl_->LUTDefined = [this](int32_t&, LutTable&) { LUTCtl1_LUTDefined(); };
}

void MILut::Form_Load() {
  if (const std::optional<RunStatus> ending = takeValues()) {
    discardStartLut(programFolder());
    finish(*ending);
    return;
  }
  // A host that hands a LUT to start from (the map host's "Recolour…"): the editor opens on it, as
  // on a LUT the browser hands over.
  LutTable start;
  int32_t noData = 0;
  if (takeStartLut(programFolder(), start, noData)) {
    // Stops the editor cannot hold (a file cut short, a method or value out of range) are refused
    // before it changes anything: reported as an unreadable file, and the default stays.
    try {
      LUTCtl1().editor().SetLutTable(start);
      LUTCtl1().editor().setNoDataColor(noData);
    } catch (const std::exception& e) {
      reportError("LoadLut", e);
    }
  }
  LUTCtl1().showCLut();
}

std::optional<MILut::RunStatus> MILut::takeValues() {
  try {
    const std::string path = joinPath(programFolder(), kValuesFile);
    if (!FileExists(path)) return RunStatus::FailedSilently;
    // A program folder's first run brings the presets, so the browser has them from the start.
    createMyLutsWithPresets(programFolder());
    const int16_t n = countValuesFile(path);
    if (n < 0) return RunStatus::FailedSilently;  // already reported (a file too long to count, or unreadable)
    if (n > 0) GetOrderedFile(path);
    if (n == 0 || InputArray.values.empty()) {  // not one complete record
      showMessage("The values file " + path + " holds no values.");
      return RunStatus::FailedSilently;
    }
    LUTCtl1().SetValues(InputArray, -1);  // mode 2: value and count
    return std::nullopt;
  } catch (const std::exception& e) {
    // As on the export road: reported, the host told, the program ended; no bare window is left.
    reportError("", e);
    return RunStatus::Failed;
  }
}

void MILut::finish(RunStatus status) {
  noteMilestone(status == RunStatus::Exported ? "exported" : "not-exported");
  int exitStatus = kExitFailed;
  // What the search found holds only if the user saw nothing meanwhile: after a message about a
  // failure, however long it stayed, NotifyHost asks the host afresh.
  std::unique_ptr<CompanionSearch> search = std::move(companionSearch_);
  if (search && status != RunStatus::Exported) {
    try {
      search->found();  // waited for as a call is, the window repainting, before it is set aside
    } catch (...) {
    }
    search.reset();
  }
  if (status != RunStatus::FailedSilently) {
    const bool delivered = NotifyHost(status == RunStatus::Exported ? 0 : -1, search.get());
    if (!delivered)
      exitStatus = kExitHostMissing;
    else if (status == RunStatus::Exported)
      exitStatus = kExitDone;
  }
  endProgram(exitStatus);
}

int16_t MILut::countValuesFile(const std::string& path) {
  valuesRead_ = loadValuesFile(path);
  valuesPath_ = path;
  return valuesRead_ ? static_cast<int16_t>(valuesRead_->lines) : int16_t{-1};
}

int16_t MILut::countExportFile(const std::string& path) {
  exportRead_ = loadExportFile(path);
  exportPath_ = path;
  return exportRead_ ? static_cast<int16_t>(exportRead_->lines) : int16_t{-1};
}

bool MILut::GetOrderedFile(const std::string& path) {
  try {
    if (!valuesRead_ || valuesPath_ != path) valuesRead_.emplace(readWholeFile(path));
    ValuesReading reading = std::move(*valuesRead_);
    valuesRead_.reset();
    const std::optional<RuntimeError> failure = reading.failure;
    // Only the records read make rows: an unread row would pass as the value 0.
    InputArray = orderedValues(std::move(reading));
    if (failure) throw *failure;
    return true;
  } catch (const std::exception& e) {
    reportError("GetOrderedFile", e);
    return false;
  }
}

bool MILut::GetOutPutFile(const std::string& path) {
  try {
    if (!exportRead_ || exportPath_ != path) exportRead_.emplace(readWholeFile(path));
    ExportReading reading = std::move(*exportRead_);
    exportRead_.reset();
    OutputArray = std::move(reading.table);
    if (reading.failure) throw *reading.failure;
    return true;
  } catch (const std::exception& e) {
    reportError("OutPutFile", e);
    return false;
  }
}

void MILut::LUTCtl1_LUTDefined() {
  finish(exportColours());
}

MILut::RunStatus MILut::exportColours() {
  try {
    const std::string path = joinPath(programFolder(), kExportFile);
    if (!FileExists(path)) return RunStatus::FailedSilently;
    const int16_t r = countExportFile(path);
    if (r < 0) return RunStatus::Failed;                       // already reported once
    if (r == 0) throw RuntimeError(err::SubscriptOutOfRange);  // zero lines cannot be sized: the catch-all below
    if (!GetOutPutFile(path)) {
      showMessage("Can't find export values table");
      return RunStatus::Failed;
    }
    // Blank lines only: no records, so the table is as empty as an empty file's.
    if (OutputArray.rowUpper() < 1) throw RuntimeError(err::SubscriptOutOfRange);
    const std::string text = exportText(InputArray, LUTCtl1().evaluator(), OutputArray, decimalSeparator());
    // The host answers NotifyHost's search while the files reach the disk.
    companionSearch_ = SearchForCompanion();
    std::exception_ptr failed;
    writeBesideLastUsedLut([&](const std::function<void()>& placed) {
      try {
        // The whole table goes to a temporary file first, so a failure leaves lut.tmp as it was.
        FileReplacement(path, text).commit(placed);
      } catch (...) {
        failed = std::current_exception();
      }
    });
    if (failed) {
      try {
        std::rethrow_exception(failed);
      } catch (const std::exception& e) {
        reportError("AppendToTextFile", e);
        return RunStatus::Failed;
      }
    }
    return RunStatus::Exported;
  } catch (const std::exception& e) {
    reportError("", e);
    return RunStatus::Failed;
  }
}

void MILut::writeBesideLastUsedLut(const std::function<void(const std::function<void()>&)>& write) {
  const std::string myLuts = joinPath(programFolder(), "myLuts");
  std::string lut;
  try {
    if (DirExists(myLuts)) lut = lutFileText(LUTCtl1().evaluator().noDataColor(), LUTCtl1().storedLut());
  } catch (const std::exception&) {
  }
  if (lut.empty()) {
    write({});
    return;
  }
  // last.lut reaches the disk on a thread of its own while lut.tmp does, so that the two syncs
  // overlap; it replaces the old one only once lut.tmp is in place. The host has its colours
  // whatever happens to it: a myLuts that takes no file costs only the "Last used" entry, never the
  // run.
  std::promise<bool> exported;
  bool told = false;
  auto tell = [&](bool placed) {
    if (told) return;
    told = true;
    exported.set_value(placed);
  };
  runSideBySide(
      [&, outcome = exported.get_future()]() mutable {
        try {
          FileReplacement last(joinPath(myLuts, kLastUsedLutName), lut);
          if (outcome.get()) last.commit();
        } catch (const std::exception&) {
        }
      },
      [&] {
        try {
          write([&] { tell(true); });
        } catch (...) {
          tell(false);
          throw;
        }
        tell(false);
      });
}

void MILut::OK_Click() {
  endProgram(kExitDone);
}

}  // namespace tintora
