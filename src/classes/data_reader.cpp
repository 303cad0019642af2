#include "classes/data_reader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "util/byte_order_mark.h"
#include "util/native_path.h"
#include "util/numbers.h"

namespace tintora {

namespace {

// The fields of one line: `delimiter` between them, blanks around a field skipped, a field in double
// quotes taken as written ("" inside it is one quote).
std::vector<std::string> splitFields(std::string_view line, char delimiter) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || (line[i] == '\t' && delimiter != '\t'))) ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      while (i < line.size() && line[i] != delimiter) ++i;
    } else {
      const std::size_t end = std::min(line.find(delimiter, i), line.size());
      field = std::string(line.substr(i, end - i));
      while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
      i = end;
    }
    fields.push_back(std::move(field));
    if (i >= line.size()) break;
    ++i;  // the delimiter
  }
  return fields;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end;
    if (at < text.size() && text[at] == '\r') {
      ++at;
      if (at < text.size() && text[at] == '\n') ++at;  // CR LF is one line end
    } else if (at < text.size()) {
      ++at;
    }
  }
  return lines;
}

bool blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool number(const std::string& field, double& out) {
  return parseInvariantNumber(std::string_view(field), out);
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

DataReading readClassData(std::string_view bytes, const DataReadOptions& options, const std::string& name) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    throw ClassDataError(name + ": the file is UTF-16 text; save it as UTF-8 or ANSI text");
  const std::vector<std::string_view> lines = splitLines(withoutUtf8Mark(bytes));
  std::size_t firstLine = 0;
  while (firstLine < lines.size() && blank(lines[firstLine])) ++firstLine;
  if (firstLine == lines.size()) throw ClassDataError(name + ": the file holds no values");
  const char delimiter = lines[firstLine].find('\t') != std::string_view::npos ? '\t' : ',';
  const std::vector<std::string> first = splitFields(lines[firstLine], delimiter);
  const bool allNumbers = std::all_of(first.begin(), first.end(), [](const std::string& f) {
    double x;
    return number(f, x);
  });

  std::vector<ClassValue> pairs;
  DataReading reading;
  std::size_t noData = 0, firstBad = 0;
  if (allNumbers && !options.column) {
    // col.tmp: value,count on every line, read as Tintora reads it: up to the first line that is not.
    bool stopped = false;
    for (std::size_t l = firstLine; l < lines.size(); ++l) {
      if (blank(lines[l])) continue;
      const std::vector<std::string> f = splitFields(lines[l], delimiter);
      ClassValue pair;
      if (f.size() != 2 || !number(f[0], pair.value) || !number(f[1], pair.count)) {
        firstBad = l + 1;
        stopped = true;
        break;
      }
      pairs.push_back(pair);
    }
    if (stopped)
      reading.notes.push_back("line " + std::to_string(firstBad) +
                              " is not value,count: it and the lines after it are not read, as Tintora reads col.tmp");
  } else {
    if (options.counts && !options.column) throw ClassDataError(name + ": --counts needs --column");
    auto columnOf = [&](const std::string& wanted) -> std::size_t {
      for (std::size_t c = 0; c < first.size(); ++c)
        if (first[c] == wanted) return c;
      std::string names;
      for (const std::string& f : first) names += (names.empty() ? "" : ", ") + f;
      throw ClassDataError(name + ": there is no column \"" + wanted + "\" (the columns are " + names + ")");
    };
    std::size_t valueColumn = 0;
    if (options.column) {
      valueColumn = columnOf(*options.column);
    } else if (first.size() != 1) {
      std::string names;
      for (const std::string& f : first) names += (names.empty() ? "" : ", ") + f;
      throw ClassDataError(name + ": say which column holds the values with --column (the columns are " + names + ")");
    }
    const std::optional<std::size_t> countColumn =
        options.counts ? std::optional<std::size_t>(columnOf(*options.counts)) : std::nullopt;
    for (std::size_t l = firstLine + 1; l < lines.size(); ++l) {
      if (blank(lines[l])) continue;
      const std::vector<std::string> f = splitFields(lines[l], delimiter);
      ClassValue pair{0, 1};
      const bool valueRead = valueColumn < f.size() && number(f[valueColumn], pair.value);
      const bool countRead = !countColumn || (*countColumn < f.size() && number(f[*countColumn], pair.count));
      if (valueRead && countRead) {
        pairs.push_back(pair);
      } else {
        if (!noData) firstBad = l + 1;
        ++noData;
      }
    }
    if (noData)
      reading.notes.push_back(plural(noData, "row", "rows") +
                              " without a number (empty, NA or text) left out as no-data (the first is line " +
                              std::to_string(firstBad) + ")");
  }
  reading.data = ClassData(std::move(pairs));
  if (reading.data.dropped())
    reading.notes.push_back(plural(reading.data.dropped(), "value", "values") +
                            " not finite or with a count not above zero left out");
  if (reading.data.empty()) throw ClassDataError(name + ": the file holds no values");
  return reading;
}

DataReading readClassDataFile(const std::string& path, const DataReadOptions& options) {
  std::ifstream in(nativePath(path), std::ios::binary);
  if (!in) throw ClassDataError(path + ": the file cannot be opened");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw ClassDataError(path + ": the file cannot be read");
  return readClassData(bytes.str(), options, path);
}

}  // namespace tintora
