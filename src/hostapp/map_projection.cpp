#include "hostapp/map_projection.h"

#include <cpl_error.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "util/numbers.h"

namespace tintora {

namespace {

enum Region { kMainland, kAlaska, kHawaii, kPuertoRico, kRegionCount };

constexpr const char* kRegionProjections[kRegionCount] = {
    "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=37.5 +lon_0=-96 +datum=WGS84 +units=m +no_defs",
    "+proj=aea +lat_1=55 +lat_2=65 +lat_0=50 +lon_0=-154 +datum=WGS84 +units=m +no_defs",
    "+proj=aea +lat_1=8 +lat_2=18 +lat_0=3 +lon_0=-157 +datum=WGS84 +units=m +no_defs",
    "+proj=aea +lat_1=17 +lat_2=19 +lat_0=18 +lon_0=-66.5 +datum=WGS84 +units=m +no_defs",
};
// Alaska at its true size would be a third of the map.
constexpr double kAlaskaScale = 0.35;
constexpr double kInsetGap = 0.02;  // of the mainland's width

struct Box {
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;
  void add(const MapPoint& p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  bool empty() const { return !(minX <= maxX); }
};

Region regionOf(const MapObject& object) {
  const MapPoint p = object.rings.front().front();
  const double lon = p.x > 180 ? p.x - 360 : p.x;
  if (p.y > 50 && (lon < -129 || lon > 170)) return kAlaska;
  if (p.y > 15 && p.y < 25 && lon > -162 && lon < -153) return kHawaii;
  if (p.y > 17 && p.y < 19 && lon > -68 && lon < -64.5) return kPuertoRico;  // with the Virgin Islands
  return kMainland;
}

bool inMainland(const MapObject& object) {
  const MapPoint p = object.rings.front().front();
  return p.x > -125.5 && p.x < -66 && p.y > 24 && p.y < 50;
}

bool looksLikeTheUnitedStates(const MapLayer& layer) {
  int shaped = 0, mainland = 0, insets = 0;
  for (const MapObject& object : layer.objects) {
    if (!object.hasShape()) continue;
    ++shaped;
    if (inMainland(object)) ++mainland;
    if (regionOf(object) != kMainland) ++insets;
  }
  // A few objects elsewhere (other territories) still leave it a map of the states.
  return shaped > 0 && insets > 0 && mainland * 2 > shaped && (mainland + insets) * 100 >= shaped * 98;
}

// Edges longer than this (in degrees) get points in between before projecting, so that parallels
// and meridians stay curved and a band from -180 to 180 with vertices only at its ends keeps its area.
constexpr double kLongestEdge = 1;
// Points on the cut are moved this far inside, so PROJ cannot put them on the other edge of the map.
constexpr double kCutInset = 1e-7;
// Longitudes spanning more than this (seen from the narrower side) make a world layer.
constexpr double kWorldSpan = 180;

constexpr const char* kEqualEarth = "+proj=eqearth +lon_0=%1 +datum=WGS84 +units=m +no_defs";

// Six significant digits, a point whatever the locale: PROJ reads it, the status line shows it.
std::string numberText(double value) { return numberToText(value, '.', 6); }

std::string withCentre(const char* pattern, double lon) {
  std::string text = pattern;
  text.replace(text.find("%1"), 2, numberText(lon));
  return text;
}

std::unique_ptr<OGRSpatialReference> spatialReference(const std::string& definition) {
  auto target = std::make_unique<OGRSpatialReference>();
  CPLErrorReset();
  CPLPushErrorHandler(CPLQuietErrorHandler);
  const OGRErr made = target->SetFromUserInput(definition.c_str());
  CPLPopErrorHandler();
  if (made != OGRERR_NONE) {
    const std::string reason = CPLGetLastErrorMsg();
    throw LayerError("PROJ does not know the projection " + definition + (reason.empty() ? "" : ": " + reason));
  }
  target->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return target;
}

std::unique_ptr<OGRCoordinateTransformation> transformationBetween(const OGRSpatialReference& from,
                                                                   const OGRSpatialReference& to,
                                                                   const std::string& name) {
  CPLErrorReset();
  CPLPushErrorHandler(CPLQuietErrorHandler);
  std::unique_ptr<OGRCoordinateTransformation> transformation(OGRCreateCoordinateTransformation(&from, &to));
  CPLPopErrorHandler();
  if (!transformation) {
    const std::string reason = CPLGetLastErrorMsg();
    throw LayerError("PROJ cannot make the projection " + name + (reason.empty() ? "" : ": " + reason));
  }
  return transformation;
}

std::unique_ptr<OGRCoordinateTransformation> transformationTo(const OGRSpatialReference& target,
                                                              const std::string& name) {
  OGRSpatialReference wgs84;
  wgs84.SetWellKnownGeogCS("WGS84");
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return transformationBetween(wgs84, target, name);
}

std::unique_ptr<OGRCoordinateTransformation> transformationTo(const std::string& proj) {
  return transformationTo(*spatialReference(proj), proj);
}

// The meridian a projection is centred on, in degrees (0 when it names none).
double centralMeridian(const OGRSpatialReference& target) {
  for (const char* parameter : {SRS_PP_CENTRAL_MERIDIAN, SRS_PP_LONGITUDE_OF_CENTER, SRS_PP_LONGITUDE_OF_ORIGIN}) {
    OGRErr error = OGRERR_NONE;
    const double value = target.GetNormProjParm(parameter, 0, &error);
    if (error == OGRERR_NONE && value != 0) return value;
  }
  return 0;
}

bool hasLongEdges(const MapRing& ring) {
  for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    if (std::max(std::abs(ring[i + 1].x - ring[i].x), std::abs(ring[i + 1].y - ring[i].y)) > kLongestEdge) return true;
  return false;
}

MapRing densified(const MapRing& ring) {
  MapRing out;
  out.reserve(ring.size());
  for (std::size_t i = 0; i < ring.size(); ++i) {
    out.push_back(ring[i]);
    if (i + 1 == ring.size()) break;
    const MapPoint a = ring[i], b = ring[i + 1];
    const int pieces = int(std::ceil(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / kLongestEdge));
    for (int k = 1; k < pieces; ++k) out.push_back({a.x + (b.x - a.x) * k / pieces, a.y + (b.y - a.y) * k / pieces});
  }
  return out;
}

// The part of a ring between two meridians (Sutherland-Hodgman against each side in turn; the ring
// may come back with edges along the meridians, which fill nothing).
MapRing clippedBetween(const MapRing& ring, double west, double east) {
  auto clip = [](const MapRing& in, double at, bool keepBelow) {
    MapRing out;
    auto inside = [&](const MapPoint& p) { return keepBelow ? p.x <= at : p.x >= at; };
    for (std::size_t i = 0; i < in.size(); ++i) {
      const MapPoint& a = in[i];
      const MapPoint& b = in[(i + 1) % in.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back({at, a.y + (b.y - a.y) * (at - a.x) / (b.x - a.x)});
    }
    return out;
  };
  return clip(clip(ring, west, false), east, true);
}

// A ring in longitudes relative to `centre`, cut where it crosses the meridian opposite, each piece
// brought into -180..180 and densified, then given back in longitudes around `centre`.
void cutAtTheAntimeridian(std::vector<MapRing>& rings, double centre) {
  std::vector<MapRing> out;
  for (MapRing& ring : rings) {
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (MapPoint& p : ring) {
      p.x -= centre;
      low = std::min(low, p.x), high = std::max(high, p.x);
    }
    const int first = int(std::floor((low + 180) / 360)), last = int(std::ceil((high + 180) / 360)) - 1;
    for (int strip = first; strip <= std::max(first, last); ++strip) {
      MapRing piece = first >= last ? std::move(ring) : clippedBetween(ring, -180 + 360.0 * strip, 180 + 360.0 * strip);
      if (piece.size() < 3) continue;
      if (hasLongEdges(piece)) piece = densified(piece);
      for (MapPoint& p : piece)
        p.x = std::clamp(p.x - 360.0 * strip, -180 + kCutInset, 180 - kCutInset) + centre;
      out.push_back(std::move(piece));
    }
  }
  rings = std::move(out);
}

// Lines and points in longitudes relative to `centre`: a point is brought into -180..180, a line is
// broken where it crosses the meridian opposite, ending on the cut on either side, and densified.
void cutOpenShapesAtTheAntimeridian(std::vector<MapRing>& lines, double centre) {
  auto wrapped = [](double x) { return x - 360 * std::floor((x + 180) / 360); };
  std::vector<MapRing> out;
  for (const MapRing& line : lines) {
    MapRing piece;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const double relative = line[i].x - centre;
      const MapPoint here{wrapped(relative), line[i].y};
      if (i > 0) {
        const double before = line[i - 1].x - centre;
        // The strip of 360 degrees each end lies in; a change means the line crossed the cut.
        const double from = std::floor((before + 180) / 360), to = std::floor((relative + 180) / 360);
        if (from != to) {
          const double cut = -180 + 360 * std::max(from, to);
          const double t = (cut - before) / (relative - before);
          const double y = line[i - 1].y + (line[i].y - line[i - 1].y) * t;
          piece.push_back({to > from ? 180.0 : -180.0, y});
          out.push_back(std::move(piece));
          piece = {{to > from ? -180.0 : 180.0, y}};
        }
      }
      piece.push_back(here);
    }
    out.push_back(std::move(piece));
  }
  lines.clear();
  for (MapRing& piece : out) {
    if (hasLongEdges(piece)) piece = densified(piece);
    for (MapPoint& p : piece) p.x = std::clamp(p.x, -180 + kCutInset, 180 - kCutInset) + centre;
    lines.push_back(std::move(piece));
  }
}

// Projects the object's rings; the cut (given for geographic coordinates) is the meridian opposite
// the projection's centre, where rings are split so no polygon is smeared across the map.
void transform(OGRCoordinateTransformation& transformation, MapObject& object,
               std::optional<double> centre = std::nullopt) {
  if (centre) {
    if (object.shape == MapObject::Shape::Area)
      cutAtTheAntimeridian(object.rings, *centre);
    else
      cutOpenShapesAtTheAntimeridian(object.rings, *centre);
  }
  std::vector<double> x, y;
  std::vector<int> ok;
  for (MapRing& ring : object.rings) {
    x.resize(ring.size());
    y.resize(ring.size());
    ok.assign(ring.size(), 0);
    for (std::size_t i = 0; i < ring.size(); ++i) x[i] = ring[i].x, y[i] = ring[i].y;
    transformation.Transform(ring.size(), x.data(), y.data(), nullptr, ok.data());
    MapRing out;
    out.reserve(ring.size());
    // A point PROJ cannot project (beyond the projection's horizon) is left out of the ring.
    for (std::size_t i = 0; i < ring.size(); ++i)
      if (ok[i] && std::isfinite(x[i]) && std::isfinite(y[i])) out.push_back({x[i], y[i]});
    ring = std::move(out);
  }
  std::erase_if(object.rings, [&](const MapRing& ring) { return ring.size() < object.ringMinimum(); });
}

void projectTheUnitedStates(MapLayer& layer) {
  std::array<std::unique_ptr<OGRCoordinateTransformation>, kRegionCount> transformations;
  std::array<Box, kRegionCount> boxes;
  std::vector<Region> regions(layer.objects.size(), kMainland);
  for (std::size_t i = 0; i < layer.objects.size(); ++i) {
    MapObject& object = layer.objects[i];
    if (!object.hasShape()) continue;
    regions[i] = regionOf(object);
    auto& transformation = transformations[regions[i]];
    if (!transformation) transformation = transformationTo(kRegionProjections[regions[i]]);
    transform(*transformation, object, 0.0);
    for (const MapRing& ring : object.rings)
      for (const MapPoint& p : ring) boxes[regions[i]].add(p);
  }
  // Alaska and Hawaii sit side by side along the mainland's bottom from its left edge, Puerto Rico at
  // its bottom right.
  const Box& mainland = boxes[kMainland];
  const double gap = kInsetGap * (mainland.maxX - mainland.minX);
  double left = mainland.minX;
  std::array<double, kRegionCount> scale{1, kAlaskaScale, 1, 1};
  std::array<MapPoint, kRegionCount> shift{};
  for (Region region : {kAlaska, kHawaii}) {
    const Box& box = boxes[region];
    if (box.empty()) continue;
    shift[region] = {left - box.minX * scale[region], mainland.minY - box.minY * scale[region]};
    left += (box.maxX - box.minX) * scale[region] + gap;
  }
  if (const Box& box = boxes[kPuertoRico]; !box.empty())
    shift[kPuertoRico] = {mainland.maxX - box.maxX, mainland.minY - box.minY};
  for (std::size_t i = 0; i < layer.objects.size(); ++i) {
    if (regions[i] == kMainland) continue;
    for (MapRing& ring : layer.objects[i].rings)
      for (MapPoint& p : ring)
        p = {p.x * scale[regions[i]] + shift[regions[i]].x, p.y * scale[regions[i]] + shift[regions[i]].y};
  }
  std::string insets;
  const char* names[kRegionCount] = {"", "Alaska", "Hawaii", "Puerto Rico and the Virgin Islands"};
  for (Region region : {kAlaska, kHawaii, kPuertoRico})
    if (!boxes[region].empty()) insets += std::string(insets.empty() ? "" : ", ") + names[region];
  layer.projection = "Albers equal-area, insets: " + insets;
}

Box extentOf(const MapLayer& layer) {
  Box box;
  for (const MapObject& object : layer.objects)
    for (const MapRing& ring : object.rings)
      for (const MapPoint& p : ring) box.add(p);
  return box;
}

// The whole-degree meridian whose opposite cuts the fewest rings, the one nearest 0 among equals.
double leastSplitMeridian(const MapLayer& layer) {
  std::vector<std::pair<double, double>> spans;
  for (const MapObject& object : layer.objects)
    for (const MapRing& ring : object.rings) {
      Box box;
      for (const MapPoint& p : ring) box.add(p);
      spans.emplace_back(box.minX, box.maxX);
    }
  double best = 0;
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  for (int offset = 0; offset <= 180; ++offset)
    for (int sign : {1, -1}) {
      const double centre = sign * offset;
      if (centre == -180 || (offset == 0 && sign < 0)) continue;
      std::size_t cuts = 0;
      for (const auto& [west, east] : spans)
        for (double cut = centre - 540; cut <= centre + 540; cut += 360)
          if (west < cut && cut < east) ++cuts;
      if (cuts < fewest) fewest = cuts, best = centre;
    }
  return best;
}

void projectEach(MapLayer& layer, OGRCoordinateTransformation& transformation, double centre) {
  for (MapObject& object : layer.objects)
    if (object.hasShape()) transform(transformation, object, centre);
}

void projectAroundTheCentre(MapLayer& layer) {
  const Box box = extentOf(layer);
  if (box.empty()) {
    layer.projection = "none (no shapes)";
    return;
  }
  double lon = (box.minX + box.maxX) / 2;
  const double lat = (box.minY + box.maxY) / 2;
  double span = box.maxX - box.minX;
  if (span > 180) {
    // A layer across the antimeridian (Fiji, the Bering Sea) is narrower seen from the other side.
    Box shifted;
    for (const MapObject& object : layer.objects)
      for (const MapRing& ring : object.rings)
        for (const MapPoint& p : ring) shifted.add({p.x < 0 ? p.x + 360 : p.x, p.y});
    if (shifted.maxX - shifted.minX < span) {
      span = shifted.maxX - shifted.minX;
      lon = (shifted.minX + shifted.maxX) / 2;
      if (lon > 180) lon -= 360;
    }
  }
  if (span > kWorldSpan) {
    // The whole world: an azimuthal projection would crush the far side onto its rim.
    const double centre = leastSplitMeridian(layer);
    const std::string proj = withCentre(kEqualEarth, centre);
    projectEach(layer, *transformationTo(proj), centre);
    layer.projection = "Equal Earth centred on " + numberText(centre) + "°";
    return;
  }
  const std::string proj = "+proj=laea +lat_0=" + numberText(lat) + " +lon_0=" + numberText(lon) +
                           " +datum=WGS84 +units=m +no_defs";
  projectEach(layer, *transformationTo(proj), lon);
  layer.projection = "Lambert azimuthal equal-area centred on " + numberText(lon) + ", " + numberText(lat);
}

void projectAsAsked(MapLayer& layer, const std::string& definition) {
  const std::unique_ptr<OGRSpatialReference> target = spatialReference(definition);
  const std::string name = definition + (target->GetName() && *target->GetName() && std::string(target->GetName()) !=
                                                                                         "unknown"
                                             ? " (" + std::string(target->GetName()) + ")"
                                             : std::string());
  if (layer.geographic) {
    projectEach(layer, *transformationTo(*target, definition), centralMeridian(*target));
  } else {
    if (layer.crs.empty())
      throw LayerError("--projection " + definition + " needs a layer whose coordinate system is known");
    OGRSpatialReference source;
    source.importFromWkt(layer.crs.c_str());
    source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    auto transformation = transformationBetween(source, *target, definition);
    for (MapObject& object : layer.objects)
      if (object.hasShape()) transform(*transformation, object);
  }
  layer.projection = name;
}

}  // namespace

void projectLayer(MapLayer& layer, const std::string& definition) {
  if (!definition.empty()) {
    projectAsAsked(layer, definition);
    layer.geographic = false;
    return;
  }
  if (!layer.geographic) return;
  if (looksLikeTheUnitedStates(layer))
    projectTheUnitedStates(layer);
  else
    projectAroundTheCentre(layer);
  layer.geographic = false;
}

}  // namespace tintora
