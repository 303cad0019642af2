#include <gtest/gtest.h>

#include <QApplication>

#include "editorwindows/editor_window_service_qt.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // As the program does: an editor is shown and hidden through its window.
  tintora::QtEditorWindowService editorWindows;
  tintora::install<tintora::EditorWindowService>(&editorWindows);
  return RUN_ALL_TESTS();
}
