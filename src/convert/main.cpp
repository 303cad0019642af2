// tintora-convert: converts a colour ramp between the .lut, GMT, GDAL, QGIS and ParaView formats.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "classes/data_reader.h"
#include "legend/legend.h"
#include "legend/legend_drawing.h"
#include "legend/legend_png.h"
#include "ramps/linear_ramp.h"
#include "ramps/ramp_files.h"
#include "ramps/ramp_text.h"
#include "ramps/ramp_transforms.h"
#include "styles/layer_style.h"
#include "util/command_line.h"
#include "util/misc_files.h"
#include "util/native_path.h"
#include "util/services.h"

namespace {

constexpr const char* kUsage =
    "usage: tintora-convert IN OUT [--range MIN MAX] [--fit MIN MAX] [--old-cpt] [--percent]\n"
    "       tintora-convert IN [OUT] --legend LEGEND.svg|png|csv [--title T] [--unit U]\n"
    "                       [--axis linear|log10|symlog:T|power:G] [--labels range|exclusive|integer]\n"
    "                       [--from FORMAT] [--to FORMAT] [--ramp NAME]\n"
    "                       [--scale log10|symlog:T|power:G|centre:C|equalise:DATA]\n"
    "                       [--column NAME] [--counts NAME] [--field NAME]\n"
    "                       [--blend lab|msh|oklab] [--even-lightness] [--reverse]\n"
    "  FORMAT is lut, cpt, gdal, qgis or paraview; without --from/--to the file names' extensions\n"
    "  (.lut .cpt .txt .xml .json) tell. --range places percent and relative positions (GDAL's \"50%\",\n"
    "  QGIS offsets) when reading and writing; --percent writes GDAL percentages; --old-cpt writes the\n"
    "  space-separated GMT form older readers take; --ramp picks a ramp by name from a file of several;\n"
    "  --fit stretches the ramp from MIN to MAX, as the browser's warp does.\n"
    "  --scale places the ramp on its own range by a log10 scale, a symmetric log of linear threshold T,\n"
    "  a power G, a centre value C that takes the ramp's middle, or the share of the objects in DATA\n"
    "  (value,count lines as in col.tmp, or a CSV/TSV table with a header: --column names the values,\n"
    "  --counts the objects of each row), on DATA's range; --blend blends every interval in CIELAB,\n"
    "  Moreland's Msh (diverging) or Oklab; --even-lightness places the colours so L* runs evenly;\n"
    "  --reverse mirrors the ramp. They apply in that order, after reading and before --range/--fit.\n"
    "  --legend draws the ramp's legend (of the ramp as converted) as an SVG drawing, a PNG picture or\n"
    "  a CSV table, with no counts: classes for at most 9 hard-edged intervals, else a bar on --axis,\n"
    "  by default the axis along which the colours change most evenly; --title and --unit head it;\n"
    "  --labels writes the classes as a – b (the default), with their inequalities (a ≤ x < b, as a\n"
    "  value on a stop belongs to the class above) or as integer ranges (0–9, 10–19).\n"
    "  OUT.qml (a QGIS layer style) or OUT.sld (OGC SLD 1.0) styles a layer's field --field NAME by\n"
    "  the LUT's intervals, each in its colour (a blended one in the colour of its middle).\n";

// Files carry numbers with a point whatever the user's settings.
class PointSeparator : public tintora::DecimalSeparator {
 public:
  char separator() const override { return '.'; }
};

// Reports a bad command line on stderr and returns 2 for main to pass on, which tells it apart
// from the 1 of a conversion that failed.
int usage(const std::string& why) {
  std::cerr << "tintora-convert: " << why << "\n" << kUsage;
  return 2;
}

// DATA for --scale equalise: a col.tmp (value,count lines) or a CSV/TSV table with a header, read as
// tintora-classify reads them (--column, --counts).
std::vector<tintora::WeightedValue> readWeightedValues(const std::string& path, const tintora::DataReadOptions& columns) {
  using namespace tintora;
  std::vector<WeightedValue> data;
  const DataReading table = readClassDataFile(path, columns);
  for (const std::string& note : table.notes) std::cerr << "note: " << note << "\n";
  for (std::size_t k = 0; k < table.data.size(); ++k) data.push_back({table.data.value(k), table.data.count(k)});
  return data;
}

// --scale as given: the kind, its name as spelled, and what follows the colon.
struct ScaleOption {
  tintora::ScaleKind kind = tintora::ScaleKind::Log10;
  std::string name, argument;
};

// Matches the part before the colon, case-sensitively, in British or American spelling. An empty
// name, which main passes when --scale has no value, gives nullopt like an unknown one.
std::optional<tintora::ScaleKind> scaleKindFromName(const std::string& name) {
  using tintora::ScaleKind;
  if (name == "log10") return ScaleKind::Log10;
  if (name == "symlog") return ScaleKind::Symlog;
  if (name == "power") return ScaleKind::Power;
  if (name == "centre" || name == "center") return ScaleKind::Centre;
  if (name == "equalise" || name == "equalize") return ScaleKind::Equalise;
  return std::nullopt;
}

// What the command line asks to be done to the ramp. A member left empty or false leaves its step
// out.
struct Transforms {
  std::optional<ScaleOption> scale;
  tintora::DataReadOptions columns;  // of an equalising table
  std::optional<tintora::ColourSpace> blend;
  bool evenLightness = false;
  bool reverse = false;
};

// Changes the table in place, each step working on the stops the one before it left: a blend, for
// instance, sees the positions the scale has already moved. A table to be scaled needs at least
// one stop, and one to be blended at least two.
void applyTransforms(const Transforms& transforms, tintora::LutTable& table) {
  using namespace tintora;
  auto noteLooser = [](const TransformResult& result, const char* what) {
    // A factor of 1 means the tolerance was kept, so there is nothing to tell.
    if (result.looser > 1)
      std::cerr << "note: " << what << " kept within " << kMaxTransformStops << " stops by loosening the tolerance "
                << result.looser << " times\n";
    return result.table;
  };
  if (transforms.scale) {
    const ScaleOption& option = *transforms.scale;
    ValueScale scale;
    scale.kind = option.kind;
    // What follows the colon is a file's path for equalise, is ignored for log10 and has to read
    // as a number for the other kinds. It is checked here and not while parsing, so a bad one
    // shows up only once the input has been read.
    if (scale.kind == ScaleKind::Equalise)
      scale.data = readWeightedValues(option.argument, transforms.columns);
    else if (scale.kind != ScaleKind::Log10 && !readNumber(option.argument, scale.parameter))
      throw TransformError(TransformError::Reason::BadParameter,
                           "--scale " + option.name + " takes a number after the colon");
    table = noteLooser(scaledTable(table, scale, table.front().value, table.back().value), "the scale");
  }
  // The last two arguments are the first and last interval to blend: 5 stops have the intervals 0
  // to 3, and 5 - 2 = 3.
  if (transforms.blend) table = noteLooser(blendedTable(table, *transforms.blend, 0, table.size() - 2), "the blend");
  if (transforms.evenLightness) table = noteLooser(evenLightnessTable(table), "even lightness");
  if (transforms.reverse) table = reversedTable(table);
}

// The legend of the ramp as converted, by the name's extension.
void writeLegend(const std::string& path, const tintora::Ramp& ramp, const tintora::LegendOptions& options) {
  using namespace tintora;
  // Compared case-sensitively, as isLegendName does. Whatever is neither .csv nor .svg is taken
  // for a PNG, so a suffix added there needs its own branch here.
  const std::string suffix = std::filesystem::path(path).extension().string();
  const Legend legend = stopsLegend(ramp.table, ramp.noDataColor, nullptr, options);
  if (legend.empty()) throw DescribedError("the ramp has fewer than two stops: no legend to draw");
  if (suffix == ".csv") {
    replaceFile(path, legendCsv(legend));
  } else if (suffix == ".svg") {
    replaceFile(path, legendSvg(legendDrawing(legend)));
  } else {
#ifdef TINTORA_LEGEND_PNG
    const std::string png = legendPng(legendDrawing(legend));
    // Checked before replaceFile, so a failed picture does not replace an existing file with an
    // empty one.
    if (png.empty()) throw DescribedError(path + ": the PNG could not be made");
    replaceFile(path, png);
#else
    // The command line accepts a .png name in every build; without TINTORA_LEGEND_PNG it is turned
    // down here.
    throw DescribedError("this build writes SVG and CSV legends only");
#endif
  }
}

bool isLegendName(const std::string& path) {
  const std::string suffix = std::filesystem::path(path).extension().string();
  return suffix == ".svg" || suffix == ".png" || suffix == ".csv";
}

}  // namespace

// Parses all the options, checks them against each other, then reads the input, places it on its
// range, transforms it, fits it and writes OUT and the legend. No input is read until the whole
// command line has passed. Returns 0 when done, 1 when the conversion fails and 2 for a wrong
// command line.
int main(int argc, char** argv) {
  using namespace tintora;
  // Wide on Windows: names outside the ANSI code page reach the program whole.
  CommandLine commandLine(argc, argv);
  argc = commandLine.argc();
  argv = commandLine.argv();
  std::vector<std::string> files;
  std::optional<RampFormat> from, to;
  std::optional<RampRange> range, fit;
  std::optional<std::string> rampName, field;
  RampWriteOptions options;
  Transforms transforms;
  std::optional<std::string> legendPath;
  LegendOptions legendOptions;
  bool labelsGiven = false;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    // Takes the argument after the option and moves k past it, so the loop does not read it again
    // as an option or a file. It is taken whatever it looks like: in "--range -5 5" the -5 is MIN,
    // not an unknown option.
    auto next = [&]() -> std::optional<std::string> {
      if (k + 1 >= argc) return std::nullopt;
      return std::string(argv[++k]);
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--old-cpt") {
      options.oldCpt = true;
    } else if (arg == "--percent") {
      options.percent = true;
    } else if (arg == "--range" || arg == "--fit") {
      // The two declarations are evaluated from left to right, so the first argument is MIN and
      // the second MAX.
      const auto low = next(), high = next();
      RampRange r;
      // Written as !(max > min) so that equal ends are refused and a NaN, which compares false
      // with everything, is refused too.
      if (!low || !high || !readNumber(*low, r.min) || !readNumber(*high, r.max) || !(r.max > r.min))
        return usage(arg + " takes two numbers, MIN below MAX");
      (arg == "--range" ? range : fit) = r;
    } else if (arg == "--from" || arg == "--to") {
      const auto name = next();
      const auto format = name ? rampFormatFromName(*name) : std::nullopt;
      if (!format) return usage(arg + " takes lut, cpt, gdal, qgis or paraview");
      (arg == "--from" ? from : to) = format;
    } else if (arg == "--scale") {
      const auto text = next();
      // Splits at the first colon only: "symlog:0.5" gives "symlog" and "0.5", and a path in
      // "equalise:C:/a.csv" keeps its own colon. Without a colon, substr(0, npos) takes the whole
      // text as the name.
      const std::size_t colon = text ? text->find(':') : std::string::npos;
      const std::string name = text ? text->substr(0, colon) : "";
      const auto kind = scaleKindFromName(name);
      if (!kind) return usage("--scale takes log10, symlog:T, power:G, centre:C or equalise:DATA");
      // text has a value here: a missing one gave an empty name, which has already been turned
      // down above.
      transforms.scale = ScaleOption{*kind, name, colon == std::string::npos ? "" : text->substr(colon + 1)};
    } else if (arg == "--blend") {
      const auto space = next();
      // An empty optional equals no string, so a missing value falls through to the usage message
      // like an unknown name.
      if (space == "lab")
        transforms.blend = ColourSpace::Lab;
      else if (space == "msh")
        transforms.blend = ColourSpace::Msh;
      else if (space == "oklab")
        transforms.blend = ColourSpace::Oklab;
      else
        return usage("--blend takes lab, msh or oklab");
    } else if (arg == "--column" || arg == "--counts") {
      (arg == "--column" ? transforms.columns.column : transforms.columns.counts) = next();
      if (!(arg == "--column" ? transforms.columns.column : transforms.columns.counts))
        return usage(arg + " takes a column name");
    } else if (arg == "--even-lightness") {
      transforms.evenLightness = true;
    } else if (arg == "--reverse") {
      transforms.reverse = true;
    } else if (arg == "--field") {
      field = next();
      if (!field) return usage("--field takes a field name");
    } else if (arg == "--legend") {
      // A second --legend is refused, unlike a second --title or --ramp, where the later one wins.
      if (legendPath) return usage("--legend is given once");
      legendPath = next();
      if (!legendPath || !isLegendName(*legendPath)) return usage("--legend takes a name ending in .svg, .png or .csv");
    } else if (arg == "--title" || arg == "--unit") {
      const auto text = next();
      if (!text) return usage(arg + " takes a text");
      (arg == "--title" ? legendOptions.title : legendOptions.unit) = *text;
    } else if (arg == "--axis") {
      const auto text = next();
      // A text that cannot be read leaves the axis empty just as a missing one does, so one check
      // covers both.
      legendOptions.axis = text ? legendAxisFromText(*text) : std::nullopt;
      if (!legendOptions.axis) return usage("--axis takes linear, log10, symlog:T or power:G (T and G above 0)");
    } else if (arg == "--labels") {
      const auto text = next();
      const auto form = text ? labelFormFromText(*text) : std::nullopt;
      // Each class's own values need data, which a LUT alone does not have.
      if (!form || *form == LabelForm::Data) return usage("--labels takes range, exclusive or integer");
      legendOptions.labels = *form;
      // The label form has a default, so its value cannot show whether --labels was given; the
      // check after the loop needs this flag.
      labelsGiven = true;
    } else if (arg == "--ramp") {
      rampName = next();
      if (!rampName) return usage("--ramp takes a name");
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      return usage("unknown option " + arg);
    } else {
      // Anything without a leading dash counts as a file, as does a lone "-". Files and options
      // may come in any order, since the files are counted only after the loop; the first is the
      // input and the second the output.
      files.push_back(arg);
    }
  }
  if (!legendPath && files.size() != 2) return usage("give one input and one output file");
  if (legendPath && (files.empty() || files.size() > 2)) return usage("give one input file, and an output file or not");
  if (!legendPath && (legendOptions.axis || !legendOptions.title.empty() || !legendOptions.unit.empty() || labelsGiven))
    return usage("--title, --unit, --axis and --labels go with --legend");
  // An explicit --to goes before the name: OUT.qml is a layer style by itself, but with "--to cpt"
  // it is written as a ramp in that format.
  const std::optional<StyleFormat> style = to || files.size() != 2 ? std::nullopt : styleFormatFromPath(files[1]);
  if (style && !field) return usage("a layer style needs --field, the layer's field the LUT colours");
  if (!to && !style && files.size() == 2) to = rampFormatFromPath(files[1]);
  // Past this point, two files mean that exactly one of to and style is set; the writing below
  // dereferences one or the other without asking again.
  if (!to && !style && files.size() == 2) return usage("the output's format is not known by its name: give --to");
  // The writer gets the range as given, empty without --range, while the placing of the ramp below
  // falls back to a default.
  options.range = range;

  // Declared before the ScopedService so that it outlives it: locals are destroyed in reverse
  // order.
  PointSeparator separator;
  ScopedService<DecimalSeparator> decimal(separator);
  try {
    RampReadResult read = readRampFile(files[0], from);
    for (const std::string& note : read.notes) std::cerr << "note: " << note << "\n";
    // Points into read.ramps, so the changes below are made in place and the vector must not grow
    // or shrink while chosen is in use. Relies on the reader giving at least one ramp.
    Ramp* chosen = &read.ramps.front();
    if (rampName) {
      chosen = nullptr;
      // The loop runs to the end, so of several ramps with the same name the last is taken.
      for (Ramp& ramp : read.ramps)
        if (ramp.name == *rampName) chosen = &ramp;
      if (!chosen) {
        std::cerr << "tintora-convert: " << files[0] << " has no ramp named \"" << *rampName << "\"\n";
        return 1;
      }
    } else if (read.ramps.size() > 1) {
      std::cerr << "note: " << read.ramps.size() << " ramps in " << files[0] << ": converting the first, \""
                << chosen->name << "\" (choose with --ramp)\n";
    }
    // A ramp without a name takes the input's file name without its extension: dem.cpt gives
    // "dem".
    if (chosen->name.empty()) chosen->name = pathText(nativePath(files[0]).stem());
    // Relative positions land on --range, or on 0 to 100.
    *chosen = placedOn(std::move(*chosen), range.value_or(RampRange{}));
    // Runs after the placing, so a scale works on real values and not on relative positions, and
    // before --fit, which then stretches the result.
    applyTransforms(transforms, chosen->table);
    if (fit) {
      LutTable& table = chosen->table;
      // Moves each stop in proportion: with a ramp from 0 to 200 and --fit 10 20, the stop at 50
      // goes to 10 + 50 / 200 * 10 = 12.5. first and span are copied beforehand because the loop
      // overwrites the values they come from.
      const double first = table.front().value, span = table.back().value - first;
      // Keeps the division below from a span of zero, as of a ramp with a single stop.
      if (!(span > 0)) throw RampWriteError("--fit needs a ramp wider than one value");
      for (LutEntry& entry : table) entry.value = fit->min + (entry.value - first) / span * (fit->max - fit->min);
      table.back().value = fit->max;  // exactly, whatever the rounding
      // Has to follow the last change to the values, the exact end included.
      fillUpperValues(table);
    }
    // With --legend and no OUT, only the legend is written.
    if (files.size() == 2) {
      std::vector<std::string> written;
      if (style) {
        // Labelled as the LUT's legend labels its classes.
        const Legend legend = stopsLegend(chosen->table, chosen->noDataColor, nullptr);
        std::vector<std::string> labels;
        // The legend's labels fit only if it came out as classes with one row to an interval: 5
        // stops need 4 rows. Otherwise labels stays empty, so that no class gets the label of
        // another.
        if (legend.classes && legend.rows.size() + 1 == chosen->table.size())
          for (const LegendRow& row : legend.rows) labels.push_back(row.label);
        const StyleClasses classes = styleClassesOf(chosen->table, labels);
        written = classes.notes;
        writeLayerStyle(files[1], *style, classes, *field, chosen->name);
      } else {
        // The writer adds its notes to written through this pointer; they are printed once the
        // file is done.
        options.notes = &written;
        writeRampFile(files[1], *to, *chosen, options);
      }
      for (const std::string& note : written) std::cerr << "note: " << note << "\n";
    }
    // Comes last, so the legend shows the ramp with every transform and the fit applied. If
    // writing OUT throws, no legend is written.
    if (legendPath) writeLegend(*legendPath, *chosen, legendOptions);
  } catch (const std::exception& error) {
    std::cerr << "tintora-convert: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
