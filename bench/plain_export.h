#pragma once

#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#endif

// Reading as a user would write it in plain C++: the whole file, then each line's two fields split
// at the comma, numbers read with from_chars.
inline std::string plainReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

template <class Handle>
void plainEachLine(const std::string& text, Handle&& handle) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t comma = line.find(',');
    if (comma != std::string_view::npos) handle(line.substr(0, comma), line.substr(comma + 1));
    start = end + 1;
  }
}

inline double plainNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The export as a user would write it in plain C++: read both files whole, a hash map from value to
// colour, one output buffer, one write. colourOf(value) gives the host colour of a value. `synced`
// writes as a careful program does (and ours must, so that a failure keeps the host's table): a
// temporary file beside lut.tmp, flushed to disk, renamed over it, the folder flushed.
template <class ColourOf>
void plainExport(const std::string& folder, ColourOf&& colourOf, bool synced = false) {
  std::unordered_map<double, int32_t> colours;
  plainEachLine(plainReadAll(folder + "/col.tmp"), [&](std::string_view value, std::string_view) {
    const double v = plainNumber(value);
    colours[v] = colourOf(v);
  });
  std::string out;
  plainEachLine(plainReadAll(folder + "/lut.tmp"), [&](std::string_view value, std::string_view key) {
    const auto found = colours.find(plainNumber(value));
    char buffer[64];
    out.append(buffer,
               std::to_chars(buffer, buffer + sizeof buffer, plainNumber(key), std::chars_format::fixed, 2).ptr);
    out += ',';
    const double colour = found == colours.end() ? 0 : found->second;
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, colour, std::chars_format::fixed, 2).ptr);
    out += "\r\n";
  });
#ifndef _WIN32
  if (synced) {
    const std::string temporary = folder + "/lut.tmp.plain";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || ::write(file, out.data(), out.size()) != static_cast<ssize_t>(out.size()) || ::fsync(file) != 0)
      return;
    ::close(file);
    std::rename(temporary.c_str(), (folder + "/lut.tmp").c_str());
    const int directory = ::open(folder.c_str(), O_RDONLY);
    ::fsync(directory);
    ::close(directory);
    return;
  }
#endif
  std::ofstream(folder + "/lut.tmp", std::ios::binary) << out;
}
