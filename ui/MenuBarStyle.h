// The menu bar's look: its active item is highlighted whenever the bar has
// the keyboard (after a tap of Alt, or Escape from an open menu), not only
// while a menu is open, so the user sees where keys go.
#pragma once

class QMenuBar;

namespace zumivo {

// Gives the bar a style of its own on top of the application's.
void HighlightActiveMenuBarItem(QMenuBar& bar);

}  // namespace zumivo
