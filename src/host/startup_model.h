#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "editor/data_range.h"
#include "host/automation.h"
#include "host/exchange_table.h"
#include "host/lut_control_model.h"

namespace tintora {

// The start-up window: reads the host's values file, hands the values to its LUT control, opens the
// editor, and on the control's confirmation colours every exported object, rewrites lut.tmp and
// notifies the host. Every road out ends the program. The work is done by the exchange readers
// (exchange_table.h), the editor's data range and the export text (colour_export.h); this class
// holds the two tables and decides how each road ends.
class MILut {
 public:
  MILut();

  // How a run ends: what the host is told, which sets the program's exit status.
  enum class RunStatus {
    Exported,        // G0
    Failed,          // G-1
    FailedSilently,  // nothing to work on (a missing or empty exchange file): the host is not told
  };

  LUTCtl& LUTCtl1() { return *lutControl_; }

  // The window's loading: reads col.tmp and opens the editor; ends the program silently when col.tmp
  // is missing, and as a failure when the values cannot be taken.
  void Form_Load();
  // The one way the start-up road ends: notifies the host (unless silent) and ends the program with
  // the exit status that says how the run went.
  void finish(RunStatus status);
  // Reads col.tmp into InputArray, the records read (sorted and merged when they were not); true
  // when the whole file was read.
  bool GetOrderedFile(const std::string& path);
  // The handler of LUTCtl1's LUTDefined.
  void LUTCtl1_LUTDefined();
  // Reads lut.tmp into OutputArray, sized to the records read; true when the whole file was read.
  bool GetOutPutFile(const std::string& path);
  void OK_Click();

  // The values table (ascending, distinct) and the export table, typed; neither changes on export.
  OrderedValues InputArray;
  ExportTable OutputArray;

 private:
  // The values into the LUT control; how the run ends when start-up cannot go on, else nothing.
  std::optional<RunStatus> takeValues();
  // Colours the values, rewrites lut.tmp; how that went.
  RunStatus exportColours();
  // Runs `write` (lut.tmp's writing, which calls its argument once lut.tmp is in place) while
  // myLuts/last.lut takes the LUT it colours by (saved as a .lut is), after a complete export only.
  void writeBesideLastUsedLut(const std::function<void(const std::function<void()>&)>& write);
  // getFileLineNumber's count of col.tmp or lut.tmp, made while reading the file once; the reading
  // waits for GetOrderedFile or GetOutPutFile of the same path.
  int16_t countValuesFile(const std::string& path);
  int16_t countExportFile(const std::string& path);

  std::unique_ptr<LUTCtl> lutControl_;
  std::unique_ptr<CompanionSearch> companionSearch_;  // begun as the export writes its files
  std::optional<ValuesReading> valuesRead_;
  std::optional<ExportReading> exportRead_;
  std::string valuesPath_, exportPath_;
};

}  // namespace tintora
