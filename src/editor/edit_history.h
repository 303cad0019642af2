#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "classes/class_stops.h"

namespace tintora {

// One stop as the history keeps it: everything its row holds.
struct StopRecord {
  float value = 0, min = 0, max = 0;
  int32_t color = 0;
  uint8_t method = 0;
  bool lock = false;
  bool operator==(const StopRecord&) const = default;
};

// The editor's undo and redo. It keeps the state after the last step and, per step, only the run of
// stops that changed (the rows between the unchanged start and the unchanged end) with the no-data
// colour, the mark of the "Individual values" box and the classification's bounds kept, so a move or
// a recolour of one stop among 32767 costs a few records. Memory is bounded: the oldest steps go
// first once kMaxSteps steps or kMaxRecords stops are kept.
class EditHistory {
 public:
  static constexpr std::size_t kMaxSteps = 1000;
  static constexpr std::size_t kMaxRecords = 32 * 32767;
  // The bounds of the classification that placed the stops, kept with them; shared between the
  // steps that keep the same (null: none).
  using Bounds = std::shared_ptr<const std::vector<StopBound>>;

  // Starts afresh from this state, forgetting every step.
  void reset(std::vector<StopRecord> stops, int32_t noDataColor, bool individualMark = false, Bounds bounds = {});
  // One step from the last state to this one; nothing when they are equal (bounds by identity).
  // Redo steps are dropped.
  bool commit(const std::vector<StopRecord>& stops, int32_t noDataColor, bool individualMark = false,
              Bounds bounds = {});

  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // Step back or forward; the state is then current(). False when there is no step.
  bool undo();
  bool redo();

  const std::vector<StopRecord>& current() const { return current_; }
  int32_t currentNoDataColor() const { return noData_; }
  bool currentIndividualMark() const { return individual_; }
  const Bounds& currentBounds() const { return bounds_; }
  // The stops kept in steps, for the memory bound.
  std::size_t records() const { return records_; }
  std::size_t steps() const { return undo_.size() + redo_.size(); }

 private:
  struct Step {
    std::size_t at = 0;  // the first changed stop
    std::vector<StopRecord> before, after;
    int32_t noDataBefore = 0, noDataAfter = 0;
    bool individualBefore = false, individualAfter = false;
    Bounds boundsBefore, boundsAfter;
  };
  // Replaces `from` at step.at by `to` in the current state.
  void apply(const Step& step, bool forward);
  void trim();

  std::vector<StopRecord> current_;
  int32_t noData_ = 0;
  bool individual_ = false;
  Bounds bounds_;
  std::deque<Step> undo_, redo_;
  std::size_t records_ = 0;
};

}  // namespace tintora
