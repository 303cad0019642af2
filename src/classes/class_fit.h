#pragma once

#include <vector>

#include "classes/class_data.h"
#include "classes/classification.h"

namespace tintora {

// Fit of any classes to the data. SDAM and SDCM: the squared deviations (weighted) about the mean of
// all objects and about each class's mean; GVF = 1 - SDCM / SDAM. ADAM, ADCM: absolute deviations
// about the median of all objects and of each class (type-7 medians); GADF = 1 - ADCM / ADAM. Data
// of one value fit any classes: GVF and GADF are 1.
struct FitMeasures {
  double sdam = 0, sdcm = 0, gvf = 1;
  double adam = 0, adcm = 0, gadf = 1;
};
FitMeasures fitMeasures(const ClassData& data, const std::vector<ClassInterval>& classes);

// "Suggest": the smallest k from 2 to 15 whose natural breaks reach a GVF of 0.9 (the largest k
// possible when none does; 0 for data of fewer than two distinct values).
int suggestClassCount(const ClassData& data);
// The same from the data's natural-breaks table, which must hold kSuggestMost classes (or as many
// as the data have values); 0 when it does not.
constexpr int kSuggestMost = 15;
int suggestClassCount(const ClassData& data, const NaturalBreaksTable& table);
inline constexpr const char* kSuggestRule =
    "The smallest number of classes from 2 to 15 whose natural breaks (Jenks) reach a goodness of "
    "variance fit (GVF) of 0.9";

}  // namespace tintora
