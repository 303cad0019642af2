#pragma once

#include <cstdint>
#include <vector>

#include "classes/class_colours.h"

namespace tintora {

// One of ColorBrewer's sets: a scheme's colours for k classes (COLORREF, lowest class first).
struct BrewerSet {
  const char* scheme;
  BrewerKind kind;
  int classes;
  std::vector<int32_t> colours;
};

// Every set of every scheme, schemes grouped, k ascending (generated: brewer_sets.cpp).
const std::vector<BrewerSet>& brewerSets();

}  // namespace tintora
