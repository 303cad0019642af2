/*
 * Reads small vector files and tables and checks what becomes of their features: key, kind of
 * value, number and parts of the shape. A layer comes from readLayer, may then take its values
 * from a table through joinValues, and may be projected in place. Bad input arrives as a
 * LayerError whose text names the file, layer or field, so the failure tests look for a piece of
 * that text.
 */
#include "hostapp/map_layer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hostapp/map_exchange.h"
#include "hostapp/map_projection.h"
#include "support/build_paths.h"
#include "support/workspace.h"

namespace tintora {

namespace {

const std::string kData = TINTORA_MAP_TEST_DATA;
using Value = MapObject::Value;

// What one object should be. The value counts only when the kind is Number, and zero rings stand
// for an object without a shape; for points and lines, rings counts the points or lines.
struct Expected {
  std::string key;
  Value kind;
  double value;
  std::size_t rings;
};

// Compares in file order, and returns nothing because gtest's ASSERT macros can only be used in a
// function that returns void. The size is asserted first, so the loop cannot index beyond the
// objects read.
void expectObjects(const MapLayer& layer, const std::vector<Expected>& expected) {
  ASSERT_EQ(layer.objects.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("object " + std::to_string(i + 1));
    const MapObject& object = layer.objects[i];
    EXPECT_EQ(object.key, expected[i].key);
    EXPECT_EQ(object.valueKind, expected[i].kind);
    if (expected[i].kind == Value::Number) {
      EXPECT_DOUBLE_EQ(object.value, expected[i].value);
    }
    EXPECT_EQ(object.rings.size(), expected[i].rings);
  }
}

}  // namespace

// GeoJSON and TopoJSON alike: a feature without a key, a value that is not a number, a polygon with a
// hole, a multipolygon, a feature without geometry and one without the value field.
TEST(MapLayer, ReadsTheFeaturesOfGeoJsonAndTopoJson) {
  // The request is the path, the key field and the value field. Features with an empty key or
  // without geometry stay in the list, so an object's index is its feature's position in the file.
  const MapLayer geojson = readLayer({kData + "/shapes.geojson", "name", "rate"});
  EXPECT_TRUE(geojson.geographic);
  expectObjects(geojson, {{"a", Value::Number, 1.5, 1},
                          {"b", Value::Number, 2.5, 2},
                          {"", Value::Number, 3, 1},
                          {"d", Value::NotANumber, 0, 1},
                          {"e", Value::Number, 2.5, 2},
                          {"f", Value::Number, 4, 0},
                          {"g", Value::Missing, 0, 1}});
  // The text of a value that is no number is kept beside its kind.
  EXPECT_EQ(geojson.objects[3].valueText, "n/a");
  EXPECT_DOUBLE_EQ(geojson.objects[0].rings[0][2].x, 11);
  EXPECT_DOUBLE_EQ(geojson.objects[0].rings[0][2].y, 51);

  // The name after the colon picks the layer inside the file. Here the key comes from "id", which
  // TopoJSON holds on the object itself instead of among its properties.
  const MapLayer topojson = readLayer({kData + "/shapes.topojson:shapes", "id", "rate"});
  EXPECT_TRUE(topojson.geographic);
  expectObjects(topojson, {{"a", Value::Number, 1.5, 1},
                           {"b", Value::NotANumber, 0, 2},
                           {"e", Value::Number, 2.5, 2},
                           {"", Value::Number, 3, 1}});
  EXPECT_DOUBLE_EQ(topojson.objects[2].rings[1][1].x, 14.8);
}

// Points and lines are read as the shapes they are (a multipoint gives a point each, a multiline a
// line each); a table without geometry says the map has nothing to draw rather than counting blanks.
TEST(MapLayer, ReadsPointsAndLinesAndSaysWhatItCannotDraw) {
  const MapLayer points = readLayer({kData + "/points.geojson", "id", "bikes"});
  expectObjects(points, {{"p1", Value::Number, 4, 1},
                         {"p2", Value::Number, 12, 1},
                         {"p3", Value::Number, 20, 1},
                         {"p4", Value::Number, 31, 2},
                         {"p5", Value::Missing, 0, 1}});
  for (const MapObject& object : points.objects) EXPECT_EQ(object.shape, MapObject::Shape::Point);
  // The fourth feature is a multipoint: its second point is a ring of its own with a single
  // position.
  EXPECT_DOUBLE_EQ(points.objects[3].rings[1][0].x, -0.12);
  EXPECT_EQ(countsText(points, nullptr), "5 objects, 1 without value");

  // Not const, unlike the other layers here, because projectLayer changes the coordinates of the
  // layer it is given.
  MapLayer lines = readLayer({kData + "/lines.geojson", "id", "flow"});
  expectObjects(lines, {{"l1", Value::Number, 1, 1}, {"l2", Value::Number, 5, 2}, {"l3", Value::Missing, 0, 1}});
  EXPECT_EQ(lines.objects[0].shape, MapObject::Shape::Line);
  EXPECT_EQ(lines.objects[0].rings[0].size(), 3u);  // open: not closed back to its start
  projectLayer(lines);
  EXPECT_EQ(lines.objects[1].rings.size(), 2u) << "a line has two points, which projecting keeps";

  // A table read as a layer gives an object per row. All four lack a shape, and the counts overlap
  // with those for values: the same row can be counted as without shape and as without value.
  const MapLayer table = readLayer({kData + "/rates.tsv", "id", "rate"});
  EXPECT_FALSE(table.hasGeometry);
  EXPECT_EQ(countsText(table, nullptr), "4 objects, 4 without shape (the layer has no geometry to draw), 1 without "
                                        "value, 1 with a value that is not a number");
}

// A Shapefile in a projected coordinate system (ETRS89 LAEA Europe) keeps its own coordinates.
TEST(MapLayer, AProjectedShapefileKeepsItsCoordinates) {
  const MapLayer layer = readLayer({kData + "/shapes_3035.shp", "name", "rate"});
  EXPECT_FALSE(layer.geographic);
  EXPECT_EQ(layer.projection, "the layer's own coordinates");
  expectObjects(layer, {{"a", Value::Number, 1.5, 1},
                        {"b", Value::Number, 2.5, 2},
                        {"", Value::Number, 3, 1},
                        {"d", Value::NotANumber, 0, 1},
                        {"e", Value::Number, 2.5, 2},
                        {"f", Value::Number, 4, 0},
                        {"g", Value::Missing, 0, 1}});
  // This system puts its central meridian, 10 degrees east, at an easting of 4321000 metres, so a
  // corner on that meridian has exactly that x. Half a metre is allowed for rounding; degrees left
  // unconverted, or a second projection, would miss by far more.
  EXPECT_NEAR(layer.objects[0].rings[0][0].x, 4321000, 0.5);
  EXPECT_NEAR(layer.objects[0].rings[0][0].y, 2987510.6, 0.5);
}

TEST(MapLayer, ANumericFieldGivesNumbers) {
  const MapLayer layer = readLayer({kData + "/shapes.geojson", "name", "count"});
  ASSERT_EQ(layer.objects.size(), 7u);
  EXPECT_EQ(layer.objects[6].valueKind, Value::Number);
  EXPECT_DOUBLE_EQ(layer.objects[6].value, 9);
  // The text of a numeric field is the plain number, without added decimals.
  EXPECT_EQ(layer.objects[6].valueText, "9");
}

// Keys that are whole numbers match whatever their zero padding; a text value is not a number; a row
// with an empty value and a key without a row are both without value.
TEST(MapLayer, ValuesJoinFromATable) {
  // An empty value field means that the layer is read for shapes and keys alone. The join then
  // fills the values in place: the object with an empty key matches no row and stays without
  // value, and the order and rings of the objects are untouched.
  MapLayer layer = readLayer({kData + "/shapes.geojson", "fips", ""});
  joinValues(layer, {kData + "/rates.tsv", "id", "rate"});
  expectObjects(layer, {{"01001", Value::Number, 0.5, 1},
                        {"01003", Value::NotANumber, 0, 2},
                        {"", Value::Missing, 0, 1},
                        {"01005", Value::Missing, 0, 1},
                        {"01007", Value::Missing, 0, 2},
                        {"01009", Value::Missing, 0, 0},
                        {"01011", Value::Number, 0.25, 1}});
}

// A case with an empty table path tests reading alone; the others must get through readLayer
// first, so that the error comes from the join. The messages list the fields or layers that do
// exist, in file order, and the expected text is searched for as a part because the message also
// holds the full path.
TEST(MapLayer, WhatIsMissingIsNamed) {
  const struct {
    LayerRequest layer;
    TableRequest table;
    std::string named;
  } cases[] = {
      {{kData + "/nothing.geojson", "name", "rate"}, {}, "nothing.geojson"},
      {{kData + "/shapes.topojson:rivers", "id", "rate"}, {}, "no layer rivers (its layers: shapes)"},
      {{kData + "/shapes.geojson", "code", "rate"}, {}, "no field code (its fields: name, rate, count, fips)"},
      {{kData + "/shapes.geojson", "name", "height"}, {}, "no field height"},
      {{kData + "/shapes.geojson", "fips", ""},
       {kData + "/rates.tsv", "fips", "rate"},
       "no field fips (its fields: id, rate)"},
      {{kData + "/empty.geojson", "fips", "rate"}, {}, "empty.geojson: the layer has no objects"},
      {{kData + "/shapes.geojson", "fips", ""},
       {kData + "/rates-utf16.tsv", "id", "rate"},
       "rates-utf16.tsv: the table is UTF-16 text; save it as UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    try {
      MapLayer layer = readLayer(c.layer);
      if (!c.table.path.empty()) joinValues(layer, c.table);
      ADD_FAILURE() << "no error";
    } catch (const LayerError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

// A layer is read whole or refused with the reason: a .dbf cut short (OGR would stop after the objects
// it could read), a Shapefile without its .dbf, and metres in a file that says it holds degrees.
TEST(MapLayer, ALayerIsReadWholeOrRefused) {
  namespace fs = std::filesystem;
  // The files are made in a temporary workspace, since one is cut short and the test data must
  // stay as it is. It is declared first so that it outlives the reads below.
  const testing::Workspace workspace("tintora-layer-");
  const fs::path folder = workspace.file("layer");
  fs::create_directories(folder / "cut");
  fs::create_directories(folder / "nodbf");
  // A Shapefile is a set of files that share one base name, so the copies are renamed together.
  // "cut" gets all four and "nodbf" gets the three others.
  for (const char* extension : {".shp", ".shx", ".prj", ".dbf"}) {
    fs::copy_file(kData + "/shapes_3035" + extension, folder / "cut" / (std::string("shapes") + extension));
    if (std::string(extension) != ".dbf")
      fs::copy_file(kData + "/shapes_3035" + extension, folder / "nodbf" / (std::string("shapes") + extension));
  }
  const fs::path dbf = folder / "cut" / "shapes.dbf";
  // Half the file still holds the header and the first records, so reading starts well and breaks
  // off partway: after 3 of the 7 objects.
  fs::resize_file(dbf, fs::file_size(dbf) / 2);
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the layer is read. GeoJSON coordinates are WGS 84 degrees by its standard, which makes
  // 500000 an impossible longitude.
  std::ofstream(folder / "metres.geojson")
      << R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"a","rate":1},)"
         R"("geometry":{"type":"Polygon","coordinates":[[[500000,4000000],[501000,4000000],[501000,4001000],)"
         R"([500000,4000000]]]}}]})";
  const struct {
    std::string path;
    std::string said;
  } cases[] = {
      {(folder / "cut" / "shapes.shp").string(), "shapes.shp: reading stopped after 3 of 7 objects: "},
      {(folder / "nodbf" / "shapes.shp").string(), "shapes.shp has no shapes.dbf beside it, which holds the fields"},
      {(folder / "metres.geojson").string(),
       "metres.geojson: the coordinates reach from 500000, 4000000 to 501000, 4001000, which are not degrees of "
       "longitude and latitude, though the layer says its coordinates are WGS 84"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      readLayer({c.path, "name", "rate"});
      ADD_FAILURE() << "read without an error";
    } catch (const LayerError& e) {
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
    }
  }
}

// Spaces around a number are ignored, and text that is empty or blank is missing, not wrong. The
// whole text must be a finite number with a decimal point: "12abc" is not taken as 12, "0,25" is
// not read as 0 or 25, and "nan" and "inf" are refused although common number parsers accept them.
TEST(MapLayer, TextValues) {
  const struct {
    std::string text;
    Value kind;
    double value;
  } cases[] = {
      {" 0.25 ", Value::Number, 0.25}, {".097", Value::Number, 0.097}, {"-3e2", Value::Number, -300},
      {"", Value::Missing, 0},         {"  ", Value::Missing, 0},      {"0,25", Value::NotANumber, 0},
      {"nan", Value::NotANumber, 0},   {"inf", Value::NotANumber, 0},  {"12abc", Value::NotANumber, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    // A new object for each case, so that no value or kind is left from the one before.
    MapObject object;
    setValueFromText(object, c.text);
    EXPECT_EQ(object.valueKind, c.kind);
    if (c.kind == Value::Number) {
      EXPECT_DOUBLE_EQ(object.value, c.value);
    }
  }
}

}  // namespace tintora
