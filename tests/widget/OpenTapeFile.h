// Opening a tape file as テープを開く... does, then waiting for the window to
// show it: the file is read in the background, and the window tells the
// outcome with TapeFileOpened.
#pragma once

#include <QCoreApplication>
#include <QSignalSpy>
#include <QString>

#include "Unit1.h"

namespace zumivo::testing {

// Waits until the window has told the outcome of the opening spy watches
// (a QSignalSpy on TapeFileOpened made before it started): whether the
// file was opened.
inline bool OpenedWhenDone(QSignalSpy& spy) {
  while (spy.isEmpty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return spy.takeFirst().at(0).toBool();
}

// Whether the window opened the file at path; false when it refused it at
// once or after reading it, or the reading was cancelled.
inline bool OpenTape(TForm1& form, const QString& path) {
  QSignalSpy spy(&form, &TForm1::TapeFileOpened);
  return form.OpenTapeFrom(path) && OpenedWhenDone(spy);
}

}  // namespace zumivo::testing
