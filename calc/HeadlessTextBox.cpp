/*
 * Edits a string in place through two byte offsets, the caret and the selection anchor, whose span
 * in either order is the selection. A key enters through ApplyTypedKey or ApplyKey; typing, Enter,
 * pasting and deleting a selection all end in Insert, which collapses the selection behind the new
 * text. CharacterBefore and CharacterAfter choose the offsets for single steps, so a step never
 * splits a character.
 */
#include "HeadlessTextBox.h"

#include <algorithm>

#include "ClipboardErrors.h"

namespace zumivo {
namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Returns NUL for a key that types nothing, which both callers test for.
char TypedCharacter(VirtualKey key, char decimal) {
  if (IsKeypadDigit(key)) return static_cast<char>('0' + (key - vk::Numpad0));
  if (key == vk::Decimal) return decimal;
  return KeypadOperatorCharacter(key);
}

}  // namespace

void HeadlessTextBox::SetText(std::string_view text) {
  text_ = text;
  caret_ = selectionAnchor_ = 0;
}

void HeadlessTextBox::PlaceCaretAtEnd() {
  caret_ = selectionAnchor_ = text_.size();
}

void HeadlessTextBox::SelectAll() {
  selectionAnchor_ = 0;
  caret_ = text_.size();
}

void HeadlessTextBox::CopySelectionToClipboard() {
  const std::size_t from = std::min(selectionAnchor_, caret_);
  clipboard_ = text_.substr(from, std::max(selectionAnchor_, caret_) - from);
}

void HeadlessTextBox::FetchClipboard() {
  // PasteFromClipboard does not look at this flag, so the failure shows only if the fetch comes
  // first.
  if (unreadable_) throw EClipboardUnreadable();
}

void HeadlessTextBox::PasteFromClipboard() {
  Insert(clipboard_);
}

void HeadlessTextBox::Insert(std::string_view s) {
  const std::size_t from = std::min(selectionAnchor_, caret_);
  text_.replace(from, std::max(selectionAnchor_, caret_) - from, s);
  caret_ = selectionAnchor_ = from + s.size();
}

std::size_t HeadlessTextBox::CharacterBefore(std::size_t at) const {
  if (at == 0) return 0;
  if (at >= 2 && text_.compare(at - 2, 2, "\r\n") == 0) return at - 2;
  --at;
  while (at > 0 && IsContinuationByte(text_[at])) --at;
  return at;
}

std::size_t HeadlessTextBox::CharacterAfter(std::size_t at) const {
  if (at >= text_.size()) return text_.size();
  // Near the end compare sees fewer than two bytes and cannot match, so at + 2 stays within the
  // text.
  if (text_.compare(at, 2, "\r\n") == 0) return at + 2;
  ++at;
  while (at < text_.size() && IsContinuationByte(text_[at])) ++at;
  return at;
}

void HeadlessTextBox::ApplyKey(VirtualKey key) {
  // Copies, not references: the cases below move the caret.
  const std::size_t from = std::min(selectionAnchor_, caret_);
  const std::size_t to = std::max(selectionAnchor_, caret_);
  const bool hasSelection = from != to;
  switch (key) {
    case vk::Return: Insert("\r\n"); return;
    case vk::Back:
      if (hasSelection) return Insert("");
      caret_ = selectionAnchor_ = CharacterBefore(caret_);
      // Without a selection, to is still the old caret: in "aé" it is 3, the caret moves to 1 and
      // two bytes go.
      text_.erase(caret_, to - caret_);
      return;
    case vk::Delete:
      if (hasSelection) return Insert("");
      text_.erase(caret_, CharacterAfter(caret_) - caret_);
      return;
    case vk::Left:
      caret_ = selectionAnchor_ = hasSelection ? from : CharacterBefore(caret_);
      return;
    case vk::Right: caret_ = selectionAnchor_ = hasSelection ? to : CharacterAfter(caret_); return;
    case vk::Home: {
      // Starting one byte back skips a line feed at the caret; at 0 the subtraction would wrap and
      // search the whole text. In "12\r\n34", caret 5 finds 3 and moves to 4.
      const std::size_t lineBreak = caret_ == 0 ? std::string::npos : text_.rfind('\n', caret_ - 1);
      caret_ = selectionAnchor_ = lineBreak == std::string::npos ? 0 : lineBreak + 1;
      return;
    }
    case vk::End: {
      const std::size_t lineBreak = text_.find("\r\n", caret_);
      caret_ = selectionAnchor_ = lineBreak == std::string::npos ? text_.size() : lineBreak;
      return;
    }
    default:
      if (const char c = TypedCharacter(key, keypadDecimal_); c != '\0')
        Insert(std::string_view(&c, 1));
      return;
  }
}

void HeadlessTextBox::ApplyTypedKey(VirtualKey key, char typed) {
  // Keypad keys ignore typed, so the decimal key gives keypadDecimal_.
  if (TypedCharacter(key, keypadDecimal_) != '\0' || typed == '\0') return ApplyKey(key);
  Insert(std::string_view(&typed, 1));
}

}  // namespace zumivo
