#include "host/startup_model.h"

#include <cmath>

#include "host/automation.h"
#include "host/exchange_table.h"
#include "lut/color_eval.h"
#include "util/misc_files.h"
#include "util/numbers.h"
#include "util/runtime_error.h"
#include "util/services.h"

namespace tintora {

namespace {
constexpr const char* kValuesFile = "col.tmp";
constexpr const char* kExportFile = "lut.tmp";

// "Fixed" of a cell: a number is formatted, a text comes back unchanged, nothing is an empty text.
std::string fixedCell(const Cell& cell, char separator) {
  if (cell.isNumber()) return formatFixed(cell.number(), separator);
  if (cell.isText()) return cell.text();
  return "";
}

double indexKey(double value) {
  return value == 0.0 ? 0.0 : value;
}  // -0 and 0 are one value
}  // namespace

MILut::MILut() : lutControl_(std::make_unique<LUTCtl>()) {
  lutControl_->LUTDefined = [this](int32_t&, LutTable&) { LUTCtl1_LUTDefined(); };
}

void MILut::Form_Load() {
  if (const std::optional<RunStatus> ending = takeValues())
    finish(*ending);
  else
    LUTCtl1().showCLut();
}

std::optional<MILut::RunStatus> MILut::takeValues() {
  try {
    const std::string path = joinPath(programFolder(), kValuesFile);
    if (!FileExists(path)) return RunStatus::FailedSilently;
    const int16_t n = getFileLineNumber(path);
    if (n < 0) return RunStatus::FailedSilently;  // already reported (a file too long to count, or unreadable)
    if (n > 0) {
      InputArray = CellTable(1, n, 1, 2);
      GetOrderedFile(path);
    }
    if (n == 0 || !InputArray.at(1, 1).isNumber()) {
      showMessage("The values file " + path + " holds no values.");
      return RunStatus::FailedSilently;
    }
    LUTCtl1().SetValues(InputArray, -1, 2);
    return std::nullopt;
  } catch (const std::exception& e) {
    // As on the export road: reported, the host told, the program ended; no bare window is left.
    showMessage(errorReportText(asRuntimeError(e)));
    return RunStatus::Failed;
  }
}

void MILut::finish(RunStatus status) {
  int exitStatus = kExitFailed;
  if (status != RunStatus::FailedSilently) {
    const bool delivered = NotifyHost(status == RunStatus::Exported ? 0 : -1);
    if (!delivered)
      exitStatus = kExitHostMissing;
    else if (status == RunStatus::Exported)
      exitStatus = kExitDone;
  }
  endProgram(exitStatus);
}

bool MILut::readTable(const std::string& path, CellTable& table, bool numbersOnly, const char* routine) {
  int rows = 0;
  try {
    const std::string bytes = readWholeFile(path);
    readExchangeTable(bytes, table, numbersOnly, rows);
    // Rows the file did not fill (blank lines) would read as data; keep only what was read.
    if (rows >= 1 && rows < table.rowUpper()) table = firstRows(table, rows);
    return true;
  } catch (const std::exception& e) {
    reportError(routine, e);
    if (rows >= 1 && rows < table.rowUpper()) table = firstRows(table, rows);
    return false;
  }
}

bool MILut::GetOrderedFile(const std::string& path) {
  return readTable(path, InputArray, true, "GetOrderedFile");
}

bool MILut::GetOutPutFile(const std::string& path) {
  return readTable(path, OutputArray, false, "OutPutFile");
}

void MILut::buildColorIndex() {
  colorByValue_.clear();
  colorByValue_.reserve(static_cast<std::size_t>(InputArray.rowUpper()) * 2);
  // Later rows overwrite earlier ones: the last matching row wins.
  for (int i = InputArray.rowLower(); i <= InputArray.rowUpper(); ++i) {
    const Cell& value = InputArray.at(i, 1);
    const double key = value.isNumber() ? value.number() : 0.0;
    if (value.isText()) continue;
    colorByValue_[indexKey(key)] = toLong(InputArray.at(i, 2).toNumber(decimalSeparator()));
  }
  indexed_ = true;
}

int32_t MILut::FindColorInInputArrayFromValue(const Cell& value) const {
  if (!indexed_) const_cast<MILut*>(this)->buildColorIndex();
  if (value.isText()) return 0;
  const double key = value.isNumber() ? value.number() : 0.0;
  const auto found = colorByValue_.find(indexKey(key));
  return found == colorByValue_.end() ? 0 : found->second;
}

int16_t MILut::ScalePercent(double part, double total) {
  try {
    if (total == 0.0) throw RuntimeError(err::DivisionByZero);
    return toInteger(std::floor(part * 100.0 / total));
  } catch (const std::exception& e) {
    reportError("ScalePercent", e);
    return 0;
  }
}

std::string MILut::exportText() const {
  const char separator = decimalSeparator();
  std::string text;
  text.reserve(static_cast<std::size_t>(OutputArray.rowUpper()) * 24);
  for (int i = OutputArray.rowLower(); i <= OutputArray.rowUpper(); ++i) {
    const int32_t color = FindColorInInputArrayFromValue(OutputArray.at(i, 1));
    text += fixedCell(OutputArray.at(i, 2), separator);
    text += ',';
    text += formatFixed(color, separator);
    text += "\r\n";
  }
  return text;
}

void MILut::LUTCtl1_LUTDefined() {
  finish(exportColours());
}

MILut::RunStatus MILut::exportColours() {
  try {
    const char separator = decimalSeparator();
    for (int i = InputArray.rowLower(); i <= InputArray.rowUpper(); ++i) {
      const float v = toSingle(InputArray.at(i, 1).toNumber(separator));
      InputArray.at(i, 2) = Cell(static_cast<double>(toHostColor(LUTCtl1().ClutInterpolate(v))));
    }
    indexed_ = false;

    const std::string path = joinPath(programFolder(), kExportFile);
    if (!FileExists(path)) return RunStatus::FailedSilently;
    const int16_t r = getFileLineNumber(path);
    if (r < 0) return RunStatus::Failed;  // already reported once
    OutputArray = CellTable(1, r, 1, 2);  // zero lines cannot be sized: the catch-all below
    if (!GetOutPutFile(path)) {
      showMessage("Can't find export values table");
      return RunStatus::Failed;
    }
    const std::string text = exportText();
    try {
      // The whole table goes to a temporary file first, so a failure leaves lut.tmp as it was.
      replaceFile(path, text);
    } catch (const std::exception& e) {
      reportError("AppendToTextFile", e);
      return RunStatus::Failed;
    }
    return RunStatus::Exported;
  } catch (const std::exception& e) {
    showMessage(errorReportText(asRuntimeError(e)));
    return RunStatus::Failed;
  }
}

void MILut::OK_Click() {
  endProgram(kExitDone);
}

}  // namespace tintora
