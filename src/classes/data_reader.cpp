/*
 * Turns the bytes of a value,count list, a plain list of numbers or a comma or tab table into
 * ClassData, with notes on what was left out. The public readers end in readData, which splits the
 * text into lines, judges the first line that is not blank and hands over to readValueCounts or
 * readRows. Those append to one list of value and count pairs, from which the ClassData is built
 * at the end. A row without usable numbers costs a note, while a wrong option, an absent column or
 * a number beyond float range throws ClassDataError and ends the reading.
 */
#include "classes/data_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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
      // Without a closing quote the field runs to the end of the line, delimiters included.
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          // Text between the closing quote and the next delimiter is dropped: "1,5" x,2 gives the
          // fields 1,5 and 2.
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
    // Tested before stepping over the delimiter, so a line ending in one still yields a last empty
    // field: "a," gives two fields, and an empty line gives one.
    if (i >= line.size()) break;
    ++i;  // the delimiter
  }
  return fields;
}

// Empty lines are kept, so that an index + 1 is the line number shown in messages; a line end
// closing the text adds no further line. The views point into `text`, which must outlive them.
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

// An empty line counts as blank too, since all_of holds for an empty range.
bool blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool number(const std::string& field, double& out) { return parseInvariantNumber(std::string_view(field), out); }

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}


// The lines of a file and its first line that is not blank, split into fields.
struct DataLines {
  // A reference, like the views in `lines`: the name and the text must outlive this struct.
  const std::string& name;
  std::vector<std::string_view> lines;
  std::size_t firstLine = 0;
  char delimiter = ',';
  std::vector<std::string> first;
  bool allNumbers = false;  // every field of the first line is a number: no header
};

// Tintora's values are 32-bit: what lies beyond their range is refused, not made infinite.
void requireInRange(const DataLines& in, double x, const std::string& text, const char* what, std::size_t line) {
  // The cast only tests the range: 1e39 becomes infinite as a float and is refused, while the
  // caller keeps the double. In the message the literal is split after \xB1 because the 3 that
  // follows would be read as another hex digit of the escape.
  if (std::isinf(static_cast<float>(x)))
    throw ClassDataError(in.name + ": line " + std::to_string(line) + ": the " + what + " " + text.substr(0, 40) +
                         " is beyond the 32-bit range of Tintora's values (about \xC2\xB1" "3.4e38)");
}

// col.tmp: value,count on every line, read as Tintora reads it: up to the first line that is not.
void readValueCounts(const DataLines& in, std::vector<ClassValue>& pairs, DataReading& reading) {
  for (std::size_t l = in.firstLine; l < in.lines.size(); ++l) {
    if (blank(in.lines[l])) continue;
    const std::vector<std::string> f = splitFields(in.lines[l], in.delimiter);
    ClassValue pair;
    // A first line of three numbers also ends here at once; no pair is then read, and readData
    // throws with this note as the reason.
    if (f.size() != 2 || !number(f[0], pair.value) || !number(f[1], pair.count)) {
      reading.notes.push_back("line " + std::to_string(l + 1) +
                              " is not value,count: it and the lines after it are not read, as Tintora reads col.tmp");
      return;
    }
    requireInRange(in, pair.value, f[0], "value", l + 1);
    requireInRange(in, pair.count, f[1], "count", l + 1);
    pairs.push_back(pair);
  }
}

std::string columnNames(const std::vector<std::string>& fields) {
  std::string names;
  for (const std::string& f : fields) names += (names.empty() ? "" : ", ") + f;
  return names;
}

// A table under a header line, or with `list` a plain list of numbers (one object a line, no header).
void readRows(const DataLines& in, const DataReadOptions& options, const std::optional<std::string>& column2,
              bool list, std::vector<ClassValue>& pairs, DataReading& reading) {
  const std::string& name = in.name;
  // These checks come before any row is read, so a wrong combination of options fails whatever the
  // rows hold.
  if (options.counts && !options.column) throw ClassDataError(name + ": --counts needs --column");
  if (column2 && (!options.column || list))
    throw ClassDataError(name + ": two variables are read from a table with a header, by two --column");
  // Names must match exactly, and the first of two equal names wins. The names are compared before
  // allNumbers is looked at, so a header of years such as 2019,2020 still finds the column 2020.
  auto columnOf = [&](const std::string& wanted) -> std::size_t {
    for (std::size_t c = 0; c < in.first.size(); ++c)
      if (in.first[c] == wanted) return c;
    if (in.allNumbers)
      throw ClassDataError(name + ": line " + std::to_string(in.firstLine + 1) +
                           " is a number, not a header: there is no column \"" + wanted + "\"");
    throw ClassDataError(name + ": there is no column \"" + wanted + "\" (the columns are " + columnNames(in.first) + ")");
  };
  std::size_t valueColumn = 0;
  if (options.column) {
    valueColumn = columnOf(*options.column);
  } else if (in.first.size() != 1) {
    throw ClassDataError(name + ": say which column holds the values with --column (the columns are " +
                         columnNames(in.first) + ")");
  }
  const bool counted = options.counts.has_value();
  const std::size_t countColumn = counted ? columnOf(*options.counts) : 0;
  const bool paired = column2.has_value();
  const std::size_t secondColumn = paired ? columnOf(*column2) : 0;
  double second = 0;
  // firstBad and firstWide hold line numbers counted from 1 and mean something only once their
  // counter is above zero.
  std::size_t noData = 0, firstBad = 0, tooWide = 0, firstWide = 0;
  // In a plain list the first line is already a value; in a table it is the header and is stepped
  // over.
  for (std::size_t l = list ? in.firstLine : in.firstLine + 1; l < in.lines.size(); ++l) {
    if (blank(in.lines[l])) continue;
    const std::vector<std::string> f = splitFields(in.lines[l], in.delimiter);
    // More fields than the header: a comma inside a number (1,5) split it, so no field is the value.
    if (f.size() > in.first.size()) {
      if (!tooWide) firstWide = l + 1;
      ++tooWide;
      continue;
    }
    // The count stays 1 without a count column, so that each row weighs as one object.
    ClassValue pair{0, 1};
    // The index is tested before the field is read, as a row may be shorter than the header. Such
    // a row still counts when the columns needed are there: under a,b,c the row 4,7 gives 7 for
    // column b.
    const bool valueRead = valueColumn < f.size() && number(f[valueColumn], pair.value);
    const bool countRead = !counted || (countColumn < f.size() && number(f[countColumn], pair.count));
    const bool secondRead = !paired || (secondColumn < f.size() && number(f[secondColumn], second));
    if (!valueRead || !countRead || !secondRead) {
      if (!noData) firstBad = l + 1;
      ++noData;
      continue;
    }
    // Checked only once the needed fields have been read, so a row left out as no-data cannot stop
    // the reading by a number out of range.
    requireInRange(in, pair.value, f[valueColumn], "value", l + 1);
    if (counted) requireInRange(in, pair.count, f[countColumn], "count", l + 1);
    if (paired) {
      requireInRange(in, second, f[secondColumn], "value", l + 1);
      reading.objects.push_back({pair.value, second, pair.count});
    }
    pairs.push_back(pair);
  }
  // One note for the whole file, with the count and the first line, instead of one for each row.
  if (noData)
    reading.notes.push_back(plural(noData, "row", "rows") +
                            " without a number (empty, NA or text) left out as no-data (the first is line " +
                            std::to_string(firstBad) + ")");
  if (tooWide)
    reading.notes.push_back(plural(tooWide, "row", "rows") + " with more fields than " +
                            (list ? "the first line" : "the header") + " left out as no-data (the first is line " +
                            std::to_string(firstWide) + ")" +
                            (in.delimiter == ',' ? "; numbers take a point as the decimal separator, not a comma" : ""));
}

}  // namespace

namespace {

DataReading readData(std::string_view bytes, const DataReadOptions& options, const std::optional<std::string>& column2,
                     const std::string& name) {
  // Known by its byte-order mark, in either byte order, before the bytes are split as single-byte
  // text.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    throw ClassDataError(name + ": the file is UTF-16 text; save it as UTF-8 or ANSI text");
  DataLines in{name, splitLines(withoutUtf8Mark(bytes)), 0, ',', {}, false};
  while (in.firstLine < in.lines.size() && blank(in.lines[in.firstLine])) ++in.firstLine;
  if (in.firstLine == in.lines.size()) throw ClassDataError(name + ": the file holds no values");
  // One tab anywhere in this line makes the tab the delimiter for the whole file; commas are then
  // part of the fields.
  in.delimiter = in.lines[in.firstLine].find('\t') != std::string_view::npos ? '\t' : ',';
  in.first = splitFields(in.lines[in.firstLine], in.delimiter);
  in.allNumbers = std::all_of(in.first.begin(), in.first.end(), [](const std::string& f) {
    double x;
    return number(f, x);
  });
  std::vector<ClassValue> pairs;
  DataReading reading;
  // Without a column named, 3,10 as the first line means value,count lines, a lone 3 means a plain
  // list, and a lone word is the header of a one-column table. Naming a column sends even a first
  // line of numbers to readRows as a header.
  if (in.allNumbers && in.first.size() > 1 && !options.column && !column2)
    readValueCounts(in, pairs, reading);
  else
    readRows(in, options, column2, in.allNumbers && in.first.size() == 1 && !options.column, pairs, reading);
  reading.data = ClassData(std::move(pairs));
  if (reading.data.dropped())
    reading.notes.push_back(plural(reading.data.dropped(), "value", "values") +
                            " not finite or with a count not above zero left out");
  // Checked after the ClassData is built, so a file whose values were all dropped there fails too;
  // the latest note goes into the message as the reason.
  if (reading.data.empty())
    throw ClassDataError(name + ": the file holds no values" + (reading.notes.empty() ? "" : ": " + reading.notes.back()));
  return reading;
}

std::string fileBytes(const std::string& path) {
  // Binary mode keeps the line ends as they are in the file; splitLines deals with CR, LF and CR
  // LF itself.
  std::ifstream in(nativePath(path), std::ios::binary);
  if (!in) throw ClassDataError(path + ": the file cannot be opened");
  std::ostringstream bytes;
  // An empty file copies nothing and comes back as an empty string, which readData reports as
  // holding no values.
  bytes << in.rdbuf();
  if (in.bad()) throw ClassDataError(path + ": the file cannot be read");
  return bytes.str();
}

}  // namespace

// `name` serves only the messages here; the file readers pass the path for it.
DataReading readClassData(std::string_view bytes, const DataReadOptions& options, const std::string& name) {
  return readData(bytes, options, std::nullopt, name);
}

DataReading readClassDataFile(const std::string& path, const DataReadOptions& options) {
  // The temporary string lives until readData returns, which keeps the line views into it valid.
  return readData(fileBytes(path), options, std::nullopt, path);
}

DataReading readClassDataFile(const std::string& path, const DataReadOptions& options, const std::string& column2) {
  // With column2 set, readRows demands a header and options.column, and fills `objects` beside the
  // pairs.
  return readData(fileBytes(path), options, column2, path);
}

}  // namespace tintora
