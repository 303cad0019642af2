#pragma once

#include "classes/classification.h"

namespace tintora::testing {

// The parameters of a method that takes a number of classes, the others as they default.
inline ClassParameters withMethod(ClassMethod method, int k = 5) {
  ClassParameters p;
  p.method = method;
  p.classes = k;
  return p;
}

}  // namespace tintora::testing
