/*
 * Keeps one full copy of the state and stores each edit as the run of stops it replaced, before
 * and after. A commit finds that run, and apply writes it in either direction, while undo and redo
 * pass the step between two stacks with the next one at the back. A step's position fits only the
 * state next to it, so steps must be applied strictly in stack order.
 */
#include "editor/edit_history.h"

#include <algorithm>

namespace tintora {

void EditHistory::reset(std::vector<StopRecord> stops, int32_t noDataColor, bool individualMark, Bounds bounds) {
  current_ = std::move(stops);
  bounds_ = std::move(bounds);
  noData_ = noDataColor;
  individual_ = individualMark;
  undo_.clear();
  redo_.clear();
  records_ = 0;
}

bool EditHistory::commit(const std::vector<StopRecord>& stops, int32_t noDataColor, bool individualMark,
                         Bounds bounds) {
  const std::size_t oldSize = current_.size(), newSize = stops.size();
  std::size_t prefix = 0;
  while (prefix < oldSize && prefix < newSize && current_[prefix] == stops[prefix]) ++prefix;
  if (prefix == oldSize && prefix == newSize && noDataColor == noData_ && individualMark == individual_ &&
      bounds == bounds_)
    return false;
  // The suffix stops where the prefix ended, so the two never overlap. Going from A A to A A A,
  // the prefix is 2 and the suffix 0, which records one inserted A; unbounded, the suffix would
  // reach 2 and the run would end before it began.
  std::size_t suffix = 0;
  while (suffix < oldSize - prefix && suffix < newSize - prefix &&
         current_[oldSize - 1 - suffix] == stops[newSize - 1 - suffix])
    ++suffix;
  Step step;
  step.at = prefix;
  step.before.assign(current_.begin() + static_cast<std::ptrdiff_t>(prefix),
                     current_.end() - static_cast<std::ptrdiff_t>(suffix));
  step.after.assign(stops.begin() + static_cast<std::ptrdiff_t>(prefix),
                    stops.end() - static_cast<std::ptrdiff_t>(suffix));
  step.noDataBefore = noData_;
  step.noDataAfter = noDataColor;
  step.individualBefore = individual_;
  step.individualAfter = individualMark;
  step.boundsBefore = bounds_;
  step.boundsAfter = std::move(bounds);
  // The total covers both stacks, so dropped redo steps must be subtracted before they are
  // cleared.
  for (const Step& dropped : redo_) records_ -= dropped.before.size() + dropped.after.size();
  redo_.clear();
  records_ += step.before.size() + step.after.size();
  apply(step, true);
  undo_.push_back(std::move(step));
  trim();
  return true;
}

void EditHistory::apply(const Step& step, bool forward) {
  const std::vector<StopRecord>& from = forward ? step.before : step.after;
  const std::vector<StopRecord>& to = forward ? step.after : step.before;
  const auto at = current_.begin() + static_cast<std::ptrdiff_t>(step.at);
  if (from.size() == to.size()) {
    std::copy(to.begin(), to.end(), at);
  } else {
    // Erasing invalidates the iterator, so the insert position is computed again from the start.
    current_.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
    current_.insert(current_.begin() + static_cast<std::ptrdiff_t>(step.at), to.begin(), to.end());
  }
  noData_ = forward ? step.noDataAfter : step.noDataBefore;
  individual_ = forward ? step.individualAfter : step.individualBefore;
  bounds_ = forward ? step.boundsAfter : step.boundsBefore;
}

bool EditHistory::undo() {
  if (undo_.empty()) return false;
  apply(undo_.back(), false);
  redo_.push_back(std::move(undo_.back()));
  undo_.pop_back();
  return true;
}

bool EditHistory::redo() {
  if (redo_.empty()) return false;
  apply(redo_.back(), true);
  undo_.push_back(std::move(redo_.back()));
  redo_.pop_back();
  return true;
}

// Runs after a commit has emptied the redo stack, so the undo steps alone make up the total.
void EditHistory::trim() {
  // The newest step always stays, however large: it is the one the user is most likely to undo.
  while (undo_.size() > 1 && (undo_.size() > kMaxSteps || records_ > kMaxRecords)) {
    records_ -= undo_.front().before.size() + undo_.front().after.size();
    undo_.pop_front();
  }
}

}  // namespace tintora
