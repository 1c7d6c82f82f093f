// Qt key events as the Windows virtual-key codes the calculator works with.
//
// Mapped from key() and modifiers() only, so the result is the same on X11,
// Wayland and the offscreen platform (the native codes are 0 there).  Two
// choices made for an adding machine: a keypad digit key is its digit
// whatever NumLock says, and the keypad decimal key is always the decimal
// key, whatever character the keyboard layout puts on it.
#pragma once

#include <QKeyEvent>

#include "VirtualKeys.h"

namespace zumivo {

// The virtual-key code of the key, 0 for keys the calculator has no code for
// (punctuation of the main keyboard and the like).
VirtualKey WindowsVirtualKey(Qt::Key key, Qt::KeyboardModifiers modifiers);

inline VirtualKey WindowsVirtualKey(const QKeyEvent& event) {
  return WindowsVirtualKey(Qt::Key(event.key()), event.modifiers());
}

// The character a keypad digit or decimal key types in the display: "0" to
// "9" and "." (with NumLock off too, and "." where the layout gives a
// comma).  Empty for every other key.
QString KeypadCharacter(Qt::Key key, Qt::KeyboardModifiers modifiers);

}  // namespace zumivo
