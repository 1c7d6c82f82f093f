// The main form's layout, in pixels at 96 dpi, relative to the client area
// below the menu bar; Qt's high-DPI scaling takes it to other resolutions.
// The window applies it; where the font needs a wider display, the display,
// the tape panel and the window grow by the same amount (DisplayWidth.h).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace zumivo::layout {

inline constexpr QRect kMemo1Geometry(56, 8, 158, 23);
inline constexpr QRect kButton1Geometry(6, 8, 43, 23);
inline constexpr QSize kClientSize(218, 36);
inline constexpr QPoint kWindowPosition(215, 134);
// The tape panel, below the display and the button, its right edge under
// the display's; the window grows by kTapeGrowth while it is shown.
inline constexpr QRect kTapeGeometry(6, 36, 208, 150);
inline constexpr int kTapeGrowth = 156;

}  // namespace zumivo::layout
