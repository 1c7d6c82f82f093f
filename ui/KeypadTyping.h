// Line edits that take the keypad as the display does: a keypad digit key
// types its digit and the decimal key the decimal separator, whatever
// NumLock says (with NumLock off they would move the caret or delete) and
// whatever character the keyboard layout puts on the decimal key.
#pragma once

class QLineEdit;

namespace zumivo {

// Makes the edit type the keypad's digits, and `decimal` for its decimal
// key, for as long as the edit lives.
void TypeKeypadDigits(QLineEdit* edit, char decimal);

}  // namespace zumivo
