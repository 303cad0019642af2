#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classes/class_colours.h"
#include "classes/class_fit.h"
#include "classes/classification.h"
#include "editor/range_class_data.h"
#include "lut/lut_table.h"
#include "ramps/ramp.h"

namespace tintora {

// What the Classes window proposes for the editor's data: the classes by the chosen method and
// parameters, their colours, their fit and the stops "Apply" places. The fields are set from the
// window's controls; update() classes again. Typed texts (a width, percentiles, breaks, a centre)
// are read here, so what is wrong in them reaches messages().
class ClassesProposal {
 public:
  // The data and the editor's end stops, which the classes move outward where a bound lies beyond.
  void setData(ClassData data, float firstStop, float lastStop);
  const ClassData& data() const { return data_; }

  ClassParameters parameters;
  ColourSource colourSource;
  bool reverse = false;
  // The texts of the typed parameters, in the user's decimal separator; read by update(). An empty
  // centre text with `centred` set is 0.
  std::string widthText = "1", percentilesText = "10 50 90", breaksText, centreText = "0";
  bool centred = false;
  char decimalSeparator = '.';
  // Said beside the classes: why the colour source gave no colours (a ramp file that cannot be read).
  std::string colourNote;

  // colourSource from a ramp file, sampled on its own range (relative positions on 0 to 100, as
  // tintora-classify samples it); a file that cannot be read gives grey classes and the reason in
  // colourNote. The file read last is kept, so classing again reads no file.
  void takeRampFile(const std::string& path);

  // Classes again from the fields above.
  void update();
  // Other end stops: only the stops follow (the classes and their fit never read them).
  void setEnds(float firstStop, float lastStop);
  // The colours again from colourSource, reverse and colourNote, the classes kept (the current
  // ramp is the editor's, which a drag of an end stop changes).
  void recolour();

  const Classification& classification() const { return classes_; }
  const std::vector<int32_t>& colours() const { return colours_; }
  const FitMeasures& fit() const { return fit_; }
  // The k + 1 stop values, lowest first; empty when nothing can be applied.
  const std::vector<float>& stops() const { return stops_; }
  // The message naming the problem when nothing can be classed, else the notes of the classes and
  // their colours (fewer classes, dropped breaks, ...).
  const std::vector<std::string>& messages() const { return messages_; }
  bool canApply() const { return !stops_.empty(); }
  // The editor's table for the classes: one "None" stop per class in its colour.
  LutTable stopTable() const;

 private:
  bool readTexts();
  void takeColours();

  ClassData data_;
  std::string rampPath_, rampError_;
  Ramp ramp_;
  float firstStop_ = 0, lastStop_ = 0;
  Classification classes_;
  std::vector<int32_t> colours_;
  FitMeasures fit_;
  std::vector<float> stops_;
  std::vector<std::string> messages_;
  bool classed_ = false;              // update() reached the colours
  std::size_t colourMessagesAt_ = 0;  // where the colours' notes begin in messages_
};

}  // namespace tintora
