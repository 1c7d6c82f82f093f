#include "TapeFile.h"

#include <QSaveFile>

namespace zumivo {

// QSaveFile buffers what is written: a short text reaches the disk only
// when commit() flushes it, and commit() does not see that flush fail (a
// full disk then leaves an empty or cut target, reported as saved).  So the
// text is flushed, and the failure seen, before commit() may rename.
QString SaveTextFile(const QString& path, const QString& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  const QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
    const QString why = file.errorString();
    file.cancelWriting();
    return why;
  }
  if (!file.commit()) return file.errorString();
  return {};
}

}  // namespace zumivo
