// The ParaView preset reader over any bytes.
#include "ramp_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tintora::fuzzing::checkReader(tintora::RampFormat::Paraview, data, size);
  return 0;
}
