#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

#include "util/services.h"

// What every view needs to meet the model: colours, texts and native windows.
namespace tintora {

// A COLORREF is 0x00BBGGRR; bits above the colour are not shown.
inline QColor qColorOf(int32_t color) {
  return QColor(color & 255, (color >> 8) & 255, (color >> 16) & 255);
}
inline int32_t colorRefOf(const QColor& color) {
  return color.red() + 256 * color.green() + 65536 * color.blue();
}

// The model's texts are UTF-8, and so are its paths on Windows; a path on Linux is the name's own
// bytes, so a name that is not valid UTF-8 shows with replacement marks and cannot come back from a
// Qt dialog. (The 8-bit code page would lose every name outside it.)
inline QString qText(const std::string& text) {
  return QString::fromUtf8(text.c_str());
}
inline std::string stdText(const QString& text) {
  return text.toUtf8().toStdString();
}

// The native handle of the window that holds the widget (an HWND on Windows), for the dialogs that
// need an owner; null without a widget.
inline WindowRef nativeWindowOf(const QWidget* widget) {
  return widget ? reinterpret_cast<WindowRef>(widget->window()->winId()) : nullptr;
}

}  // namespace tintora
