// The display a correction replays into: it keeps the text the replayed
// steps write and hands each step the Repeat option as that key found it.
// The live window is left alone until the replay is done.
#pragma once

#include <string>

#include "CalculatorWindow.h"

namespace zumivo {

class ReplayWindow final : public CalculatorWindow {
 public:
  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override;
  void Clear() override { SetText(""); }
  void PlaceCaretAtEnd() override {}
  // A replay copies and pastes nothing: the pasted number is in the record.
  void SelectAll() override {}
  void CopySelectionToClipboard() override {}
  void FetchClipboard() override {}
  void PasteFromClipboard() override {}

  // An operator key typed its character into the emptied display.
  void TypeOperator(char c) {
    text_.clear();
    text_.push_back(c);
    known_ = true;
  }
  // The display holds text the record does not keep (what it held before
  // the replay began, or a pasted text that was no number).
  void Forget() { known_ = false; }
  bool Known() const { return known_; }

 private:
  std::string text_;
  bool known_ = false;
};

}  // namespace zumivo
