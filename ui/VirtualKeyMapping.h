// Qt key events as the Windows virtual-key codes the calculator works with.
//
// Mapped from key() and modifiers(), with the keypad told apart as each
// platform reports it (KeyModifiers below), so the result is the same on
// X11, Wayland and the offscreen platform.  Two choices made for an adding
// machine: a keypad digit key is its digit whatever NumLock says, and the
// keypad decimal key is always the decimal key, whatever character the
// keyboard layout puts on it.
#pragma once

#include <QKeyEvent>

#include "VirtualKeys.h"

namespace zumivo {

// The virtual-key code of the key, 0 for keys the calculator has no code for
// (punctuation of the main keyboard and the like).
VirtualKey WindowsVirtualKey(Qt::Key key, Qt::KeyboardModifiers modifiers);

// True for the X keysyms of the numeric keypad (KP_Space to KP_Equal:
// KP_0 ... KP_9, KP_Add, KP_Enter, and KP_End, KP_Insert ... with NumLock
// off).
constexpr bool IsKeypadKeysym(quint32 keysym) {
  return keysym >= 0xff80 && keysym <= 0xffbd;
}

// The event's modifiers, with Qt::KeypadModifier for every keypad key.  Qt's
// X11 platform sets it itself; its Wayland platform does not (a keypad +
// comes as a plain Key_Plus, keypad 1 with NumLock off as a plain Key_End),
// but both give the key's keysym as the native virtual key.  The offscreen
// platform gives no keysym; there QTest sets the modifier.
inline Qt::KeyboardModifiers KeyModifiers(const QKeyEvent& event) {
  Qt::KeyboardModifiers modifiers = event.modifiers();
  if (IsKeypadKeysym(event.nativeVirtualKey())) modifiers |= Qt::KeypadModifier;
  return modifiers;
}

inline VirtualKey WindowsVirtualKey(const QKeyEvent& event) {
  return WindowsVirtualKey(Qt::Key(event.key()), KeyModifiers(event));
}

// The character a keypad digit or decimal key types in the display: "0" to
// "9" and the decimal separator the display is written with (with NumLock
// off too, and whatever the keyboard layout puts on the key), so that the
// display reads back what was typed.  Empty for every other key.
QString KeypadCharacter(Qt::Key key, Qt::KeyboardModifiers modifiers, char decimal);

}  // namespace zumivo
