#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classes/classification.h"
#include "lut/lut_table.h"

namespace tintora {

// ColorBrewer's schemes with their own k-class sets (not subsets of one another).
enum class BrewerKind { Sequential, Diverging, Qualitative };
struct BrewerScheme {
  const char* name;  // "YlOrRd", "RdBu", "Set2", ...
  BrewerKind kind;
  int minClasses, maxClasses;  // 3 .. 8, 9, 11 or 12
};
const std::vector<BrewerScheme>& brewerSchemes();
const BrewerScheme* findBrewerScheme(std::string_view name);  // case ignored; null when unknown
// The scheme's own k-class set (COLORREF 0x00BBGGRR, lowest class first); empty when k is outside
// minClasses..maxClasses or the name is unknown.
std::vector<int32_t> brewerColours(std::string_view name, int k);

// Where the class colours come from.
struct ColourSource {
  enum class Kind {
    Brewer,   // scheme: a ColorBrewer set of the slot count
    Ramp,     // ramp: a preset or file ramp, sampled at the slots' centres of its own range
    Current,  // ramp: the editor's current table, evaluated at each class's middle value
  };
  Kind kind = Kind::Brewer;
  std::string scheme = "YlOrRd";
  LutTable ramp;
  int32_t noDataColor = 0xFFFFFF;  // what evaluating the ramp gives where it fails
};

struct ClassColours {
  std::vector<int32_t> colours;     // one per class, COLORREF 0x00BBGGRR
  std::vector<std::string> notes;   // e.g. a Brewer set asked for more classes than it has
};

// One colour per class of a classification (by its colour slots, so centred classes take mirrored
// colours); `reverse` flips the order of the colours. A Brewer set of fewer slots than its smallest
// set takes that set's colours spread over the slots; of more slots than its largest set, the largest
// set blended in RGB (both said in the notes). A ramp that cannot be evaluated gives its no-data
// colour, and an empty ramp or unknown scheme gives grey with a note.
ClassColours classColours(const Classification& classes, const ColourSource& source, bool reverse);

// The `slots` colours of a source spread evenly (class centres at (i + 0.5) / slots of the ramp's
// range); for Current, the same over the table's own range.
std::vector<int32_t> sampleColours(const ColourSource& source, int slots, std::vector<std::string>* notes);

}  // namespace tintora
