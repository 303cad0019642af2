#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classes/class_colours.h"
#include "classes/class_fit.h"
#include "classes/class_stops.h"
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
  // `givenValues`, the distinct values the editor was given, says in the messages how many became
  // one 32-bit float (0: not known).
  void setData(ClassData data, float firstStop, float lastStop, std::size_t givenValues = 0);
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
  bool canApply() const { return !stops_.empty() && wanted_ == 0; }

  // Natural breaks come from a table kept for the data. A k it does not hold yet is worked out in
  // update(), or with breaksAway by a worker the window runs (breaksWanted() says how far the table
  // must reach, 0 when it holds all asked): meanwhile update() leaves the classes shown before, and
  // nothing can be applied.
  bool breaksAway = false;
  int breaksWanted() const { return wanted_; }
  // Asks for the table to reach k as well (the suggestion reads 15).
  void wantBreaks(int k);
  const NaturalBreaksTable* breaksTable() const { return slot_.lent ? nullptr : slot_.table.get(); }
  // The table handed to the worker that extends it (null while one has it), and back with the data
  // generation it was taken at: the table of data since replaced is dropped.
  std::unique_ptr<NaturalBreaksTable> lendBreaksTable();
  void returnBreaksTable(std::unique_ptr<NaturalBreaksTable> table, unsigned long generation);
  unsigned long dataGeneration() const { return generation_; }
  // The editor's table for the classes: one "None" stop per class in its colour.
  LutTable stopTable() const;
  // The method's bounds by the stops of that table, for the editor to keep with them.
  std::vector<StopBound> stopBounds() const;

 private:
  bool readTexts();
  void takeColours();

  ClassData data_;
  std::string mergedNote_;  // values that became one float
  std::string rampPath_, rampError_;
  Ramp ramp_;
  float firstStop_ = 0, lastStop_ = 0;
  Classification classes_;
  std::vector<int32_t> colours_;
  FitMeasures fit_;
  std::vector<float> stops_;
  std::vector<std::string> messages_;
  // The data's table; a copy of the proposal starts without one (it makes its own).
  struct TableSlot {
    std::unique_ptr<NaturalBreaksTable> table;
    bool lent = false;
    TableSlot() = default;
    TableSlot(const TableSlot&) {}
    TableSlot& operator=(const TableSlot&) {
      table.reset();
      lent = false;
      return *this;
    }
  };
  TableSlot slot_;
  int wanted_ = 0;
  unsigned long generation_ = 0;
  bool classed_ = false;              // update() reached the colours
  std::size_t colourMessagesAt_ = 0;  // where the colours' notes begin in messages_
};

}  // namespace tintora
