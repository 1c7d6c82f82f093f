// Whoever keeps a view or a copy of the tape (the window's list, the kept
// tape on disk) hears of every change through this, so that no change to
// the tape can slip past one of them.
#pragma once

#include <cstddef>

namespace zumivo {

class TapeObserver {
 public:
  virtual ~TapeObserver() = default;
  // Lines [from, Size()) are new at the end of the tape.
  virtual void LinesAppended(std::size_t from) { (void)from; }
  // Every line from `from` on was written anew (a correction worked the
  // rest of the tape out again): the tape had `oldSize` lines before and
  // may now be shorter or longer.
  virtual void LinesReplaced(std::size_t from, std::size_t oldSize) {
    (void)from;
    (void)oldSize;
  }
  // The note of one line changed.
  virtual void NoteChanged(std::size_t line) { (void)line; }
  // The tape is empty now.
  virtual void Cleared() {}
};

}  // namespace zumivo
