#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lut/lut_table.h"
#include "ramps/ramp.h"

namespace tintora {

// A ramp as the foreign formats say it: colours at ascending positions, linear in RGB between
// neighbours. Two nodes at one position are a hard edge: below it the first colour, from it on the
// second.
struct RampNode {
  double value = 0;
  int32_t color = 0;  // COLORREF 0x00BBGGRR
  bool operator==(const RampNode&) const = default;
};

// The largest colour difference (CIEDE2000) that sampling a shaped interval may leave; no channel
// may differ by more than half a step either, so the rounded colours differ by 1 at most.
inline constexpr double kSamplingTolerance = 0.5;

// The table as linear nodes with our own evaluation's colours. A shaped interval ("Log", "Exp",
// "Log+", "Exp+") becomes as many linear sub-intervals as keep every colour within the tolerance of
// ours; a "None" interval becomes a hard edge at the next stop. The sub-stops are shared out so that
// the nodes read back as 32767 stops at most: intervals that need more than their share are sampled
// more coarsely, and `notes` (when given) says so. Throws RampWriteError when the table is empty, not
// ascending, or has an entry that does not convert.
std::vector<RampNode> linearNodes(const LutTable& table, std::vector<std::string>* notes = nullptr);

// For formats that cannot hold two nodes at one position: every hard edge becomes the first colour at
// the position minus a gap far below the data's resolution, and the second at the position. Runs of
// three or more nodes at one position keep only the first and last.
std::vector<RampNode> withSeparatedEdges(std::vector<RampNode> nodes);

// The gap withSeparatedEdges puts below a hard edge, for nodes spanning `first` to `last`.
double hardEdgeGap(double first, double last);

// A node as the text formats write it.
struct WrittenNode {
  std::string position;
  int32_t color = 0;
};

// Nodes (ascending) with their positions as text, for formats whose readers compare a 32-bit datum
// with the decimal they read: every datum lands on the side of each position that Tintora puts it
// on, and each position reads back as the 32-bit stop it stands for. So a stop's text lies in the
// upper half of the gap below its float (44.44 is written 44.439998: 44.44 itself lies above the
// float 44.44 and would put the datum in the class below), and the last stop's text in the lower
// half of the gap above (0.6 is written 0.60000003, or the top datum falls outside the range).
// With separateEdges (formats that cannot hold two entries at one position, or that blend two that
// meet) a hard edge gets the colour below it at a hair under the edge that no 32-bit datum falls
// into; without, the edge is two nodes of one position, and only an edge at the top gets the hair,
// since no slice could hold the top colour alone.
std::vector<WrittenNode> writtenNodes(const std::vector<RampNode>& nodes, bool separateEdges);

// Linear nodes (ascending) back into a LUT table: "Lin" stops, with a "None" stop wherever a colour
// holds up to a hard edge, so classed ramps come back as classes; an edge separated by the gap above
// becomes one position again. Absolute positions are rounded to the 32-bit floats the table's
// evaluation takes them as, so binary noise of the file's decimals does not show (relative ones are
// rounded once placed). More stops than a LUT holds (32767) are merged down to it, the closest first,
// with a note. The upper items are the next stop's value.
LutTable tableFromNodes(const std::vector<RampNode>& nodes, std::vector<std::string>& notes,
                        RampPositions positions = RampPositions::Absolute);

// A colour before it is rounded to 8-bit channels (each 0..255).
struct ExactColour {
  double red = 0, green = 0, blue = 0;
};
int32_t roundedColour(const ExactColour& colour);
ExactColour exactOf(int32_t color);
ExactColour mix(const ExactColour& a, const ExactColour& b, double t);
// The largest difference of one channel between two colours.
double channelDistance(const ExactColour& a, const ExactColour& b);

// Where the k-th of n sub-stops of a shaped interval lies, as a fraction of it. The concave shapes
// rise steeply at the start, so their sub-stops take equal steps in the shaped fraction instead.
double shapedSpacing(int method, int k, int n);

// The fewest equal steps n (at most maxSteps, itself at most 256) such that linear blends between the
// colours at the fractions spacing(0, n) .. spacing(n, n) stay within the tolerances of colourAt
// everywhere in 0..1; returns those fractions, 0 and 1 included, and whether the tolerances were met
// within maxSteps. The comparison is made before rounding, so the 8-bit steps (which can exceed the
// tolerance in dark colours) do not count. Used for every interval no format can say (shaped
// methods, GMT's HSV slices). `looser` multiplies both tolerances, for results that would otherwise
// need too many stops.
inline constexpr int kMaxSampleSteps = 256;
std::vector<double> sampleFractions(const std::function<ExactColour(double)>& colourAt,
                                    const std::function<double(int, int)>& spacing, double looser = 1.0,
                                    int maxSteps = kMaxSampleSteps, bool* withinTolerance = nullptr);

// The steps each of `sampled` intervals may take when `stops` stops are there besides, so that all
// of them together stay within the 32767 stops a LUT holds.
int sampleStepsWithin(std::size_t stops, std::size_t sampled);

// Fills a table's upper items (the next stop's value, the last stop's own).
void fillUpperValues(LutTable& table);

}  // namespace tintora
