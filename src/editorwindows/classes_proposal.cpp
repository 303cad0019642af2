/*
 * Turns the data and the window's parameters into classes, colours, fit and stop values. update()
 * runs the whole chain: it first makes sure the natural breaks are at hand, then reads the typed
 * texts, classifies, colours and places the stops. setEnds() and recolour() redo only their own
 * part of the last successful result. The natural breaks table may be lent to a worker meanwhile;
 * wanted_ says how far it still has to reach, and the generation number tells whether it still
 * belongs to the data.
 */
#include "editorwindows/classes_proposal.h"

#include <algorithm>
#include <cmath>

#include "classes/break_list.h"
#include "classes/class_stops.h"
#include "ramps/ramp_files.h"
#include "util/numbers.h"

namespace tintora {

// The classes and stops stay those of the former data until update() runs. A table still lent
// stays marked so, and the new generation makes returnBreaksTable() drop it.
void ClassesProposal::setData(ClassData data, float firstStop, float lastStop, std::size_t givenValues) {
  data_ = std::move(data);
  mergedNote_ = singlesNote(givenValues, data_.size());
  firstStop_ = firstStop;
  lastStop_ = lastStop;
  ++generation_;
  slot_.table.reset();
  wanted_ = 0;
}

void ClassesProposal::wantBreaks(int k) {
  // There cannot be more classes than values: with 7 values, a wish for 15 becomes 7.
  k = std::min(k, static_cast<int>(data_.size()));
  const NaturalBreaksTable* table = breaksTable();
  if (k > 0 && !(table && table->classes() >= k)) wanted_ = std::max(wanted_, k);
}

// Ownership passes to the caller, who has to call returnBreaksTable() even with a null table;
// until then no other table is lent.
std::unique_ptr<NaturalBreaksTable> ClassesProposal::lendBreaksTable() {
  if (slot_.lent) return nullptr;
  if (!slot_.table) slot_.table = std::make_unique<NaturalBreaksTable>(data_);
  slot_.lent = true;
  return std::move(slot_.table);
}

void ClassesProposal::returnBreaksTable(std::unique_ptr<NaturalBreaksTable> table, unsigned long generation) {
  // Cleared before the generation check, so that a table of replaced data still frees the slot for
  // a new one.
  slot_.lent = false;
  if (generation != generation_) return;
  slot_.table = std::move(table);
  // What the table now holds is no longer wanted; update() asks again for what it still lacks.
  if (slot_.table && slot_.table->classes() >= wanted_) wanted_ = 0;
}

void ClassesProposal::takeRampFile(const std::string& path) {
  // A failed read is remembered too: the same path gives the same error again without touching the
  // file, until another path has been taken.
  if (path != rampPath_) {
    rampPath_ = path;
    ramp_ = Ramp{};
    rampError_.clear();
    try {
      RampReadResult read = readRampFile(path, std::nullopt);
      if (!read.ramps.empty()) ramp_ = placedOn(std::move(read.ramps.front()), RampRange{0, 100});
    } catch (const std::exception& e) {
      rampError_ = e.what();
    }
  }
  colourSource = ColourSource{};
  colourSource.kind = ColourSource::Kind::Ramp;
  colourSource.ramp = ramp_.table;
  colourSource.noDataColor = ramp_.noDataColor;
  colourNote = rampError_;
}

bool ClassesProposal::readTexts() {
  auto number = [&](const std::string& text, const char* what, double& out) {
    if (isNumericText(text, decimalSeparator)) {
      out = textToNumber(text, decimalSeparator);
      // An infinite result is refused like a text that is no number, so it never reaches
      // classify().
      if (std::isfinite(out)) return true;
    }
    messages_.push_back(std::string(what) + " \"" + text + "\" is not a number.");
    return false;
  };
  const MethodInfo& method = methodInfo(parameters.method);
  if (method.takes(MethodInput::Width) && !number(widthText, "The width", parameters.width)) return false;
  auto list = [&](const std::string& text, std::vector<double>& into) {
    BreakList read = parseBreakList(text);
    into = std::move(read.values);
    for (std::string& note : read.notes) messages_.push_back(std::move(note));
  };
  if (method.takes(MethodInput::Percentiles)) list(percentilesText, parameters.percentiles);
  if (method.takes(MethodInput::Breaks)) list(breaksText, parameters.breaks);
  parameters.centre.reset();
  if (centred) {
    double centre = 0;
    // Names are tried first, since number() would report them as errors; an empty text falls
    // through both branches and leaves 0.
    if (const std::optional<double> named = namedCentre(data_, centreText)) {
      centre = *named;
    } else if (!centreText.empty() && !number(centreText, "The centre", centre)) {
      return false;
    }
    parameters.centre = centre;
  }
  return true;
}

void ClassesProposal::update() {
  // Natural breaks the table does not hold yet: the classes shown stay until it does. A least
  // count per class is worked out apart from the table.
  if (parameters.method == ClassMethod::Jenks && parameters.minCount <= 1) {
    // Earlier wishes are dropped, so a wish for 15 does not hold up 5 classes the table already
    // has. Whoever wants more than the classes need asks again after update().
    wanted_ = 0;
    wantBreaks(std::min(parameters.classes, kMaxClasses));
    if (wanted_ > 0 && !breaksAway && !slot_.lent) {
      if (!slot_.table) slot_.table = std::make_unique<NaturalBreaksTable>(data_);
      slot_.table->extendTo(wanted_);
      wanted_ = 0;
    }
    // Leaves before anything is cleared, so the former classes stay on show while wanted_ keeps
    // canApply() false.
    if (wanted_ > 0) return;
  } else {
    wanted_ = 0;
  }
  // Fetched on each call, because lending or setData() may have moved or freed the table it
  // pointed to.
  parameters.naturalBreaks = breaksTable();
  messages_.clear();
  colours_.clear();
  stops_.clear();
  fit_ = FitMeasures{};
  classes_ = Classification{};
  classed_ = false;
  if (!readTexts()) return;
  classes_ = classify(data_, parameters);
  if (!classes_.ok()) {
    // Placed in front of the notes readTexts() may have left, so the problem is read first.
    messages_.insert(messages_.begin(), classes_.error);
    return;
  }
  if (!mergedNote_.empty()) messages_.push_back(mergedNote_);
  for (const std::string& note : classes_.notes) messages_.push_back(note);
  classed_ = true;
  takeColours();
  fit_ = fitMeasures(data_, classes_.classes);
  stops_ = classStopValues(classes_, data_, firstStop_, lastStop_);
}

void ClassesProposal::takeColours() {
  // The colours' notes have to come last in messages_: with 3 messages before them, recolour()
  // cuts the list back to 3 and appends the new ones.
  colourMessagesAt_ = messages_.size();
  ClassColours colours = classColours(classes_, colourSource, reverse);
  colours_ = std::move(colours.colours);
  if (!colourNote.empty()) messages_.push_back(colourNote);
  for (std::string& note : colours.notes) messages_.push_back(std::move(note));
}

void ClassesProposal::setEnds(float firstStop, float lastStop) {
  firstStop_ = firstStop;
  lastStop_ = lastStop;
  // Without classes the ends are only stored, for the next update() to use.
  if (classed_) stops_ = classStopValues(classes_, data_, firstStop_, lastStop_);
}

void ClassesProposal::recolour() {
  if (!classed_) return;
  messages_.resize(colourMessagesAt_);
  takeColours();
}

LutTable ClassesProposal::stopTable() const {
  if (!canApply()) return {};
  return classStopTable(stops_, colours_);
}

std::vector<StopBound> ClassesProposal::stopBounds() const {
  if (!canApply()) return {};
  // Qualified because the member's own name hides the free function.
  return tintora::stopBounds(stops_, classes_);
}

}  // namespace tintora
