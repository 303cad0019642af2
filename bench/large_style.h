#pragma once

#include <filesystem>
#include <fstream>

namespace tintora::bench {

// A QGIS style of `ramps` small gradients (three stops each), as a user's collection may be.
inline void writeLargeStyle(const std::filesystem::path& path, int ramps) {
  std::ofstream style(path, std::ios::binary);
  style << "<!DOCTYPE qgis_style>\n<qgis_style version=\"2\">\n  <colorramps>\n";
  for (int k = 0; k < ramps; ++k)
    style << "    <colorramp type=\"gradient\" name=\"ramp " << k << "\">\n"
          << "      <prop k=\"color1\" v=\"" << k % 256 << ",0,0,255\"/>\n"
          << "      <prop k=\"color2\" v=\"0,0," << k % 256 << ",255\"/>\n"
          << "      <prop k=\"stops\" v=\"0.5;0," << k % 256 << ",0,255\"/>\n    </colorramp>\n";
  style << "  </colorramps>\n</qgis_style>\n";
}

// A program folder's myLuts holding only such a style, for a click in the browser's file list.
inline void writeLargeStyleFolder(const std::filesystem::path& programFolder, int ramps) {
  std::filesystem::create_directories(programFolder / "myLuts");
  writeLargeStyle(programFolder / "myLuts" / "style.xml", ramps);
}

}  // namespace tintora::bench
