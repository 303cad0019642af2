#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

#include "util/services.h"

// What every view needs to meet the model: texts and native windows (colours: lut/channels_qt.h).
namespace tintora {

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
