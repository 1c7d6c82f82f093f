// The display a correction replays into: it keeps what the replayed steps
// write, and the live window is left alone until the replay is done.  Only
// the last text is ever seen, so a number shown is kept as the number and
// written out once, when asked: a replay of many keys costs no more than
// their arithmetic.
#pragma once

#include <string>

#include "CalculatorOptions.h"
#include "CalculatorWindow.h"
#include "Separators.h"

namespace zumivo {

class ReplayWindow final : public CalculatorWindow {
 public:
  ReplayWindow(const Separators& separators, Decimals decimals)
      : separators_(separators), decimals_(decimals) {}
  std::string Text() const override;
  void SetText(std::string_view text) override;
  // The display shows this number, as the calculator writes its results.
  void ShowNumber(double value) {
    number_ = value;
    showsNumber_ = true;
    known_ = true;
  }
  void Clear() override { SetText(""); }
  void PlaceCaretAtEnd() override {}
  // A replay copies and pastes nothing: the pasted number is in the record.
  void SelectAll() override {}
  void CopySelectionToClipboard() override {}
  void FetchClipboard() override {}
  void PasteFromClipboard() override {}

  // An operator key typed its character into the emptied display.
  void TypeOperator(char c) {
    showsNumber_ = false;
    text_.clear();
    text_.push_back(c);
    known_ = true;
  }
  // The display holds text the record does not keep (what it held before
  // the replay began, or a pasted text that was no number).
  void Forget() { known_ = false; }
  bool Known() const { return known_; }

 private:
  const Separators& separators_;
  Decimals decimals_;
  std::string text_;
  double number_ = 0;
  bool showsNumber_ = false;  // number_ is shown, not text_
  bool known_ = false;
};

}  // namespace zumivo
