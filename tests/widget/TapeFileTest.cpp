// Saving the tape where the disk cannot take it: every failure is reported
// and the file that was there stays as it was (or none appears), whatever
// the tape's size.  The disk fills up through a file size limit, the same
// failed write(2) a full disk gives; with ZUMIVO_FULL_DISK set to a folder
// on a small file system of its own (a tmpfs, say), the saves go there and
// the test fills it up first.
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "FileSizeLimit.h"
#include "TapeFile.h"

class TapeFileTest : public QObject {
  Q_OBJECT

 private slots:
  void aFailedSaveIsReportedAndChangesNothing_data();
  void aFailedSaveIsReportedAndChangesNothing();
  void aSaveThatFitsWritesEveryByte();
};

namespace {

QString TapeOfBytes(qsizetype size) {
  QString text;
  while (text.size() < size) text += QStringLiteral("1,234.56\t+\t家賃\n");
  return text.left(size);
}

// Takes what room is left in folder; gives it back when it goes.
class Filler {
 public:
  explicit Filler(const QString& folder) : file_(folder + QStringLiteral("/filler")) {
    if (folder.isEmpty() || !file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const QByteArray block(4096, 'x');
    while (file_.write(block) == block.size()) {
    }
    file_.close();
  }
  ~Filler() { file_.remove(); }

 private:
  QFile file_;
};

using zumivo::testing::FileSizeLimit;

}  // namespace

void TapeFileTest::aFailedSaveIsReportedAndChangesNothing_data() {
  QTest::addColumn<qsizetype>("size");
  QTest::addColumn<bool>("overExisting");
  const std::pair<const char*, qsizetype> sizes[] = {
      {"2 lines", 32}, {"12 KB", 12 * 1024}, {"1 MB", 1024 * 1024}};
  for (const auto& [name, size] : sizes) {
    QTest::addRow("%s, new file", name) << size << false;
    QTest::addRow("%s, over a file", name) << size << true;
  }
}

void TapeFileTest::aFailedSaveIsReportedAndChangesNothing() {
  QFETCH(qsizetype, size);
  QFETCH(bool, overExisting);
  QTemporaryDir own;
  const QString fullDisk = qEnvironmentVariable("ZUMIVO_FULL_DISK");
  const QString path = (fullDisk.isEmpty() ? own.path() : fullDisk) + QStringLiteral("/テープ.txt");
  QFile::remove(path);
  const QByteArray before = "12\t+\n";
  if (overExisting) {
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    QCOMPARE(old.write(before), before.size());
  }
  QString why;
  {
    const Filler filler(fullDisk);
    // On the full disk the limit is the disk's; here it is half the tape.
    FileSizeLimit limit(fullDisk.isEmpty() ? static_cast<rlim_t>(size / 2) : RLIM_INFINITY);
    why = zumivo::SaveTextFile(path, TapeOfBytes(size));
  }
  QVERIFY2(!why.isEmpty(), "the save was reported as done");
  QFile after(path);
  if (overExisting) {
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
  } else {
    QVERIFY(!after.exists());
  }
  QDir folder = QFileInfo(path).dir();
  QCOMPARE(folder.entryList(QDir::Files),
           overExisting ? QStringList{QStringLiteral("テープ.txt")} : QStringList{});
  QFile::remove(path);
}

void TapeFileTest::aSaveThatFitsWritesEveryByte() {
  QTemporaryDir own;
  const QString path = own.filePath(QStringLiteral("tape.txt"));
  const QString text = TapeOfBytes(1024 * 1024);
  QCOMPARE(zumivo::SaveTextFile(path, text), QString());
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(file.readAll()), text);
}

QTEST_GUILESS_MAIN(TapeFileTest)
#include "TapeFileTest.moc"
