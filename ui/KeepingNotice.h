// The line at the foot of the window that says the tape is not being kept
// for the next start, and why; or that part of the kept tape could not be
// read.  It is no box: it takes no key and no focus, and stays for as long
// as what it says holds.  Its text is its accessible name as well, so a
// screen reader reads it.
#pragma once

#include <QLabel>

#include "KeptTape.h"

namespace zumivo {

class KeepingNotice final : public QLabel {
  Q_OBJECT

 public:
  explicit KeepingNotice(QWidget* parent);

  // This run's tape is not kept from now on: why, with the details (the
  // file and the system's words) on a line of their own.
  void NotKeeping(NotKept why, const QString& details);
  // Part of the kept tape could not be read; the tape is kept on.
  void Damaged(const QString& why);
  bool IsKeeping() const { return notKept_ == NotKept::No; }

 signals:
  void Changed();

 private:
  void Show();

  NotKept notKept_ = NotKept::No;
  QString notKeeping_;
  QString damaged_;
};

// What the notice says for why, before its details.
QString NotKeepingText(NotKept why);
// The details' line: the file and why, each detail a clause of the kept
// tape's, closed with a stop.
QString DetailsText(const QString& details);
// What it says when part of the kept tape could not be read (damage, a
// clause of the journal's), and where that part was kept ("" for nowhere).
QString DamagedText(const QString& damage, const QString& asidePath);

}  // namespace zumivo
