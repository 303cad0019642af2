/*
 * Reads the pointer, the screen size and single pixels through Windows calls. pixelAt() reads from
 * the device context of the window under the point and turns to copyOnePixel() when GetPixel gives
 * CLR_INVALID; a failed call ends as an empty optional.
 */
#include "colour/screen_service_win32.h"

#include <windows.h>

namespace tintora {

namespace {

// Copies one pixel of `source` into a private one-pixel surface and reads it there: the road for
// windows that answer GetPixel with CLR_INVALID.
std::optional<int32_t> copyOnePixel(HDC source, POINT at) {
  HDC surface = CreateCompatibleDC(source);
  if (!surface) return std::nullopt;
  HBITMAP bitmap = CreateCompatibleBitmap(source, 1, 1);
  std::optional<int32_t> color;
  if (bitmap) {
    HGDIOBJ previous = SelectObject(surface, bitmap);
    if (BitBlt(surface, 0, 0, 1, 1, source, at.x, at.y, SRCCOPY)) {
      const COLORREF copied = GetPixel(surface, 0, 0);
      if (copied != CLR_INVALID) color = int32_t(copied);
    }
    // A bitmap still selected into a device context cannot be deleted, so the previous one goes
    // back first.
    SelectObject(surface, previous);
    DeleteObject(bitmap);
  }
  DeleteDC(surface);
  return color;
}

}  // namespace

std::optional<ScreenPoint> Win32ScreenService::cursorPosition() {
  POINT at;
  if (!GetCursorPos(&at)) return std::nullopt;
  return ScreenPoint{at.x, at.y};
}

std::optional<int32_t> Win32ScreenService::pixelAt(ScreenPoint point) {
  POINT at{point.x, point.y};
  HWND window = WindowFromPoint(at);
  HDC dc = GetDC(window);
  if (!dc) return std::nullopt;
  std::optional<int32_t> color;
  // A window's context counts from its client corner, so the point is converted; without a window,
  // GetDC(nullptr) gives the whole screen and the point stays as it is.
  if (!window || ScreenToClient(window, &at)) {
    const COLORREF read = GetPixel(dc, at.x, at.y);
    color = read != CLR_INVALID ? std::optional<int32_t>(int32_t(read)) : copyOnePixel(dc, at);
  }
  ReleaseDC(window, dc);
  return color;
}

std::optional<ScreenSize> Win32ScreenService::screenSize() {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0) return std::nullopt;
  return ScreenSize{width, height};
}

}  // namespace tintora
