// The classification made in the Classes window, kept beside the .lut the user saves.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>

#include "classes/class_methods.h"
#include "classes/class_recipe.h"
#include "editor/range_class_data.h"
#include "editorwindows/classes_window.h"
#include "editorwindows/editor_window_fixture.h"
#include "support/value_pairs.h"
#include "util/native_path.h"

namespace tintora {
namespace {

struct ClassRecipeWindowTest : testing::EditorWindowFixture {
  void SetUp() override {
    EditorWindowFixture::SetUp();
    CellTable pairs = testing::oneObjectEach(testing::kThreeClusters);
    control.SetValues(pairs, -1, 2);
    std::filesystem::create_directories(nativePath(services.file("myLuts")));
  }
  template <class T>
  T* in(const char* name) {
    T* w = window.classes()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << "the Classes window needs a widget named " << name;
    return w;
  }
  bool exists(const std::string& name) { return std::filesystem::exists(nativePath(services.file(name))); }
};

TEST_F(ClassRecipeWindowTest, AppliedClassesAreSavedBesideTheLutUntilTheStopsChange) {
  window.openClasses();
  auto* method = in<QComboBox>("Method");
  method->setCurrentIndex(method->findData(static_cast<int>(ClassMethod::Jenks)));
  in<QSpinBox>("ClassCount")->setValue(3);
  // Natural breaks are worked out away from the window: Apply waits for them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.classes()->breaksPending(); }));
  QTest::mouseClick(in<QPushButton>("Apply"), Qt::LeftButton);
  editor.LutSaveAs(services.file("myLuts/clusters.lut"));
  ASSERT_TRUE(exists("myLuts/clusters.lut"));
  EXPECT_EQ(services.read("myLuts/clusters.classes"),
            "# Tintora classes: tintora-classify DATA --recipe FILE makes them again\n"
            "method=jenks\nclasses=3\ncolours=YlOrRd\n");
  // Made again from the recipe on the same data (as "Classify again" hands it to the editor) and
  // saved, the LUT is the same, byte for byte.
  editor.SetLutTable(
      classesByRecipe(parseRecipe(services.read("myLuts/clusters.classes")), classDataOf(editor.range())));
  editor.LutSaveAs(services.file("myLuts/again.lut"));
  EXPECT_EQ(services.read("myLuts/again.lut"), services.read("myLuts/clusters.lut"));

  // A stop added: the LUT is no longer what the classes placed, and its old recipe goes.
  editor.Graph_MouseUp(LutEditor::kLeftButton, 0, 20.0f, 0);
  ASSERT_EQ(editor.rowCount(), 5) << "a click in the graph adds a stop";
  editor.LutSaveAs(services.file("myLuts/clusters.lut"));
  ASSERT_EQ(services.messages.shown.size(), 1u) << "the overwrite question";
  EXPECT_FALSE(exists("myLuts/clusters.classes"));
}

}  // namespace
}  // namespace tintora
