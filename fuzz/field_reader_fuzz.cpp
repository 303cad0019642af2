// The delimited-field reader over any bytes: every field read moves on, so reading to the end always
// ends, and reading past the end is the runtime's error 62.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "util/field_reader.h"
#include "util/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tintora::FieldReader reader(std::string_view(reinterpret_cast<const char*>(data), size));
  std::size_t fields = 0;
  while (!reader.atEnd()) {
    const std::size_t before = reader.position();
    const tintora::Cell field = reader.readField();
    if (reader.position() <= before || reader.position() > size) std::abort();
    if (field.isNumber() && field.number() != field.number()) std::abort();  // never NaN
    if (++fields > size) std::abort();
  }
  try {
    reader.readField();
    std::abort();
  } catch (const tintora::RuntimeError& e) {
    if (e.number() != 62) std::abort();
  }
  return 0;
}
