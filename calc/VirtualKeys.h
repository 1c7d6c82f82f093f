// The key codes the calculator works with: Windows virtual-key codes, which
// the window maps every key event to.
#pragma once

#include <cstdint>

namespace zumivo {

using VirtualKey = std::uint16_t;

namespace vk {
inline constexpr VirtualKey Back = 8;
inline constexpr VirtualKey Tab = 9;
inline constexpr VirtualKey Clear = 12;
inline constexpr VirtualKey Return = 13;
inline constexpr VirtualKey Shift = 16;
inline constexpr VirtualKey Control = 17;
inline constexpr VirtualKey Menu = 18;  // Alt
inline constexpr VirtualKey Pause = 19;
inline constexpr VirtualKey Capital = 20;  // Caps Lock
inline constexpr VirtualKey Escape = 27;
inline constexpr VirtualKey Space = 32;
inline constexpr VirtualKey Prior = 33;  // Page Up
inline constexpr VirtualKey Next = 34;   // Page Down
inline constexpr VirtualKey End = 35;
inline constexpr VirtualKey Home = 36;
inline constexpr VirtualKey Left = 37;
inline constexpr VirtualKey Up = 38;
inline constexpr VirtualKey Right = 39;
inline constexpr VirtualKey Down = 40;
inline constexpr VirtualKey Snapshot = 44;  // Print Screen
inline constexpr VirtualKey Insert = 45;
inline constexpr VirtualKey Delete = 46;
inline constexpr VirtualKey Digit0 = '0';   // the main keyboard's digits are their characters
inline constexpr VirtualKey LetterA = 'A';  // and its letters their capitals
inline constexpr VirtualKey LWin = 91;
inline constexpr VirtualKey RWin = 92;
inline constexpr VirtualKey Apps = 93;  // the context-menu key
inline constexpr VirtualKey Numpad0 = 96;
inline constexpr VirtualKey Numpad1 = 97;
inline constexpr VirtualKey Numpad2 = 98;
inline constexpr VirtualKey Numpad3 = 99;
inline constexpr VirtualKey Numpad4 = 100;
inline constexpr VirtualKey Numpad5 = 101;
inline constexpr VirtualKey Numpad6 = 102;
inline constexpr VirtualKey Numpad7 = 103;
inline constexpr VirtualKey Numpad8 = 104;
inline constexpr VirtualKey Numpad9 = 105;
inline constexpr VirtualKey Multiply = 106;
inline constexpr VirtualKey Add = 107;
inline constexpr VirtualKey Separator = 108;  // a keypad key few keyboards have
inline constexpr VirtualKey Subtract = 109;
inline constexpr VirtualKey Decimal = 110;
inline constexpr VirtualKey Divide = 111;
inline constexpr VirtualKey F1 = 112;
inline constexpr VirtualKey F2 = 113;
inline constexpr VirtualKey F5 = 116;
inline constexpr VirtualKey F12 = 123;
inline constexpr VirtualKey NumLock = 144;
inline constexpr VirtualKey Scroll = 145;  // Scroll Lock
inline constexpr VirtualKey LShift = 160;  // 160 to 165: the left and right Shift, Ctrl and Alt
inline constexpr VirtualKey RMenu = 165;   // the right Alt, AltGr
}  // namespace vk

inline constexpr bool IsKeypadDigit(VirtualKey key) {
  return key >= vk::Numpad0 && key <= vk::Numpad9;
}

inline constexpr bool IsKeypadOperator(VirtualKey key) {
  return key == vk::Add || key == vk::Subtract || key == vk::Multiply || key == vk::Divide;
}

// The character a keypad operator key types into the display.
inline constexpr char KeypadOperatorCharacter(VirtualKey key) {
  switch (key) {
    case vk::Add: return '+';
    case vk::Subtract: return '-';
    case vk::Multiply: return '*';
    case vk::Divide: return '/';
    default: return '\0';
  }
}

// A modifier or lock key pressed alone: it edits nothing, so it leaves a
// result on display protected (a menu shortcut's Ctrl, the Shift that a
// layout needs for a character, a lock toggled by mistake).
inline constexpr bool IsModifierKey(VirtualKey key) {
  return key == vk::Shift || key == vk::Control || key == vk::Menu || key == vk::Capital ||
         key == vk::LWin || key == vk::RWin || key == vk::NumLock || key == vk::Scroll ||
         (key >= vk::LShift && key <= vk::RMenu);
}

// The digits of the main keyboard, above the letters.
inline constexpr bool IsNumberRowDigit(VirtualKey key) {
  return key >= vk::Digit0 && key <= vk::Digit0 + 9;
}

inline constexpr bool IsArrow(VirtualKey key) {
  return key >= vk::Left && key <= vk::Down;
}

// Keys that, after a result, replace it instead of ending its protection:
// the codes that are ASCII letters or digits as character codes (so keypad 1
// to 9, the keypad operators and F1 to F11 are in, F12 is out), and keypad 0,
// which must replace a result like the other keypad digits.
inline constexpr bool IsLetterOrDigitKey(VirtualKey key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') ||
         key == vk::Numpad0;
}

}  // namespace zumivo
