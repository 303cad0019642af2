#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "classes/bivariate.h"
#include "classes/class_data.h"
#include "util/runtime_error.h"

namespace tintora {

// Data that cannot be read at all: what() names the file and the reason.
class ClassDataError : public DescribedError {
 public:
  using DescribedError::DescribedError;
};

struct DataReadOptions {
  std::optional<std::string> column;  // the value column of a table with a header
  std::optional<std::string> counts;  // its count column; without it each row is one object
};

struct DataReading {
  ClassData data;
  std::vector<std::string> notes;  // lines or fields left out, and why
  // Read with a second column: every row with both values (data holds the first column's).
  std::vector<BivariateObject> objects;
};

// The values of a col.tmp (value,count lines; CR LF, CR or LF; read up to the first line that is not
// one, as Tintora reads it) or of a CSV/TSV table with a header
// line (comma or tab between fields, double quotes around a field allowed). Without a column the
// file is taken as col.tmp when its first line is two numbers, and a table of one column is read by
// that column. An empty field, "NA", "NaN" or any text where a number belongs is no-data: the row is
// left out and counted in the notes. A UTF-8 byte-order mark is skipped. Throws ClassDataError for a
// file that cannot be read, a column that is not there, or a table without any value.
DataReading readClassData(std::string_view bytes, const DataReadOptions& options, const std::string& name);
DataReading readClassDataFile(const std::string& path, const DataReadOptions& options);
// The same with a second value column: each row is one object of two values (a table with a header
// only, the first column named), and a row without a number in either column is no-data.
DataReading readClassDataFile(const std::string& path, const DataReadOptions& options, const std::string& column2);

}  // namespace tintora
