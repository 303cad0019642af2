#include "editorwindows/classes_proposal.h"

#include <charconv>
#include <cmath>

#include "classes/class_stops.h"
#include "util/numbers.h"

namespace tintora {

void ClassesProposal::setData(ClassData data, float firstStop, float lastStop) {
  data_ = std::move(data);
  firstStop_ = firstStop;
  lastStop_ = lastStop;
}

bool ClassesProposal::readTexts() {
  auto number = [&](const std::string& text, const char* what, double& out) {
    if (isNumericText(text, decimalSeparator)) {
      out = textToNumber(text, decimalSeparator);
      if (std::isfinite(out)) return true;
    }
    messages_.push_back(std::string(what) + " \"" + text + "\" is not a number.");
    return false;
  };
  switch (parameters.method) {
    case ClassMethod::Fixed:
      if (!number(widthText, "The width", parameters.width)) return false;
      break;
    case ClassMethod::Percentiles: {
      BreakList list = parseBreakList(percentilesText);
      parameters.percentiles = std::move(list.values);
      for (std::string& note : list.notes) messages_.push_back(std::move(note));
      break;
    }
    case ClassMethod::Manual: {
      BreakList list = parseBreakList(breaksText);
      parameters.breaks = std::move(list.values);
      for (std::string& note : list.notes) messages_.push_back(std::move(note));
      break;
    }
    default: break;
  }
  parameters.centre.reset();
  if (centred) {
    double centre = 0;
    if (!centreText.empty() && !number(centreText, "The centre", centre)) return false;
    parameters.centre = centre;
  }
  return true;
}

void ClassesProposal::update() {
  messages_.clear();
  colours_.clear();
  stops_.clear();
  fit_ = FitMeasures{};
  classes_ = Classification{};
  classed_ = false;
  if (!readTexts()) return;
  classes_ = classify(data_, parameters);
  if (!classes_.ok()) {
    messages_.insert(messages_.begin(), classes_.error);
    return;
  }
  for (const std::string& note : classes_.notes) messages_.push_back(note);
  classed_ = true;
  takeColours();
  fit_ = fitMeasures(data_, classes_.classes);
  stops_ = classStopValues(classes_, data_, firstStop_, lastStop_);
}

void ClassesProposal::takeColours() {
  colourMessagesAt_ = messages_.size();
  ClassColours colours = classColours(classes_, colourSource, reverse);
  colours_ = std::move(colours.colours);
  if (!colourNote.empty()) messages_.push_back(colourNote);
  for (std::string& note : colours.notes) messages_.push_back(std::move(note));
}

void ClassesProposal::setEnds(float firstStop, float lastStop) {
  firstStop_ = firstStop;
  lastStop_ = lastStop;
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

}  // namespace tintora
