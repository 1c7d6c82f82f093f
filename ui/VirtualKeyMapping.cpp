#include "VirtualKeyMapping.h"

namespace zumivo {
namespace {

// With NumLock off the keypad digits arrive as the grey keys printed under
// them (keypad 7 = Home, 5 = Clear ...); the decimal key arrives as Delete.
// Index = the digit.
constexpr Qt::Key kNumLockOffDigits[10] = {
    Qt::Key_Insert, Qt::Key_End,   Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Left,
    Qt::Key_Clear,  Qt::Key_Right, Qt::Key_Home, Qt::Key_Up,       Qt::Key_PageUp,
};

// The keypad digit (0..9) of a keypad key, -1 when it is none.
int KeypadDigit(Qt::Key key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
  for (int digit = 0; digit < 10; ++digit)
    if (kNumLockOffDigits[digit] == key) return digit;
  return -1;
}

// The decimal key: "." on most layouts, "," on many European ones, and
// Delete with NumLock off.
bool IsKeypadDecimal(Qt::Key key) {
  return key == Qt::Key_Period || key == Qt::Key_Comma || key == Qt::Key_Delete;
}

}  // namespace

VirtualKey WindowsVirtualKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::KeypadModifier) {
    if (const int digit = KeypadDigit(key); digit >= 0) return VirtualKey(vk::Numpad0 + digit);
    if (IsKeypadDecimal(key)) return vk::Decimal;
    switch (key) {
      case Qt::Key_Asterisk: return vk::Multiply;
      case Qt::Key_Plus: return vk::Add;
      case Qt::Key_Minus: return vk::Subtract;
      case Qt::Key_Slash: return vk::Divide;
      case Qt::Key_Enter: return vk::Return;
      default: break;  // keypad keys without a keypad code of their own
    }
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return VirtualKey(vk::LetterA + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return VirtualKey(vk::Digit0 + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VirtualKey(vk::F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Clear: return vk::Clear;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return vk::Menu;
    case Qt::Key_Pause: return vk::Pause;
    case Qt::Key_CapsLock: return vk::Capital;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Print: return vk::Snapshot;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return vk::LWin;
    case Qt::Key_Super_R: return vk::RWin;
    case Qt::Key_AltGr: return vk::RMenu;
    case Qt::Key_Menu: return vk::Apps;
    case Qt::Key_NumLock: return vk::NumLock;
    case Qt::Key_ScrollLock: return vk::Scroll;
    default: return 0;
  }
}

QString KeypadCharacter(Qt::Key key, Qt::KeyboardModifiers modifiers, char decimal) {
  if (!(modifiers & Qt::KeypadModifier)) return {};
  if (const int digit = KeypadDigit(key); digit >= 0) return QString(QChar(u'0' + digit));
  if (IsKeypadDecimal(key)) return QString(QLatin1Char(decimal));
  return {};
}

}  // namespace zumivo
