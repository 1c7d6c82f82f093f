// The kept tape in window tests: a temporary state folder per test
// function, forms that start on it as the program does, runs keyed into
// them, and the tape read back as the panel shows it.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "ModalBoxCatcher.h"
#include "Unit1.h"

namespace zumivo::testing {

class KeptTapeForms {
 public:
  // How Rows gives a run's divider: as shown, or as "──" (it names the
  // minute the run started, which a test cannot always know).  A divider
  // naming an opened file is always as shown.
  enum class RunDividers { AsShown, Alike };

  explicit KeptTapeForms(RunDividers dividers) : dividers_(dividers) {}

  // A new folder and a new box catcher for each test function.
  void Begin();
  void End();

  // Where the forms keep their tape.
  QString Folder() const;
  // A file of the test's own, next to that folder.
  QString FilePath(const QString& name) const;

  // A form keeping its tape in Folder(), read and written as options say;
  // restored: its kept tape shown before it returns.  Null when it did not
  // start.
  std::unique_ptr<TForm1> StartForm(bool restored = true,
                                    const KeptTapeOptions& options = {}) const;
  // One run: a form started, the key script typed, the form closed.  False when
  // the form did not start or a key could not be typed.
  bool KeepRun(const char* keys) const;
  // The rows a new start shows; that form is closed again.
  QStringList RowsAtNextStart() const;

  // A key script (KeyScript.h) into the display, which first gets the
  // keyboard back (after a box, as for the user).
  static void Type(TForm1& form, const char* keys);
  // The panel's rows as it draws them: the amount, then its mark.
  QStringList Rows(const TForm1& form) const;

 protected:
  std::unique_ptr<ModalBoxCatcher> boxes;

 private:
  RunDividers dividers_;
  std::unique_ptr<QTemporaryDir> state_;
};

}  // namespace zumivo::testing
