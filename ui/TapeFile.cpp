#include "TapeFile.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "SystemErrorText.h"

namespace zumivo {

namespace {

// Why the file failed, in Japanese.  Qt words the failure in the system's
// English; the errno the failing call left names it when Qt's words are
// that errno's (as Qt gives them, translated or not), and otherwise the
// kind of failure Qt reports does.
QString WhyFailed(const QSaveFile& file, int error) {
  if (error != 0) {
    const char* system = std::strerror(error);
    const QString said = file.errorString();
    if (said == QString::fromLocal8Bit(system) ||
        said == QCoreApplication::translate("QIODevice", system))
      return QString::fromStdString(SystemErrorText(error));
  }
  switch (file.error()) {
    case QFileDevice::OpenError: return QStringLiteral("書き込み用に開けませんでした");
    case QFileDevice::RenameError:
      return QStringLiteral("書き終えたファイルを元の名前にできませんでした");
    default: return QStringLiteral("書き込めませんでした");
  }
}

}  // namespace

// QSaveFile buffers what is written: a short text reaches the disk only
// when commit() flushes it, and commit() does not see that flush fail (a
// full disk then leaves an empty or cut target, reported as saved).  So the
// text is flushed, and the failure seen, before commit() may rename.
QString SaveTextFile(const QString& path, const QString& text) {
  QSaveFile file(path);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) return WhyFailed(file, errno);
  const QByteArray bytes = text.toUtf8();
  errno = 0;
  if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
    const QString why = WhyFailed(file, errno);
    file.cancelWriting();
    return why;
  }
  errno = 0;
  if (!file.commit()) return WhyFailed(file, errno);
  return {};
}

}  // namespace zumivo
