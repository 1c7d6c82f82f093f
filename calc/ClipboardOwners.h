// Who has held the clipboard, change by change: enough to tell a clipboard
// that another program's text has left (its owner quit, or emptied it) from
// one that never held any.  Paste reports the first, since pasting it as an
// empty text would set the total to 0.
#pragma once

namespace zumivo {

class ClipboardOwners {
 public:
  enum class Holder { Us, Other, Nobody };

  // Called for every change of the clipboard (a change may be told twice).
  void Changed(Holder now) {
    othersWithdrawn_ = now == Holder::Nobody && (last_ == Holder::Other || othersWithdrawn_);
    last_ = now;
  }
  // Nobody holds the clipboard, and the last one to hold it was another
  // program.
  bool OthersTextWithdrawn() const { return othersWithdrawn_; }

 private:
  Holder last_ = Holder::Nobody;
  bool othersWithdrawn_ = false;
};

}  // namespace zumivo
