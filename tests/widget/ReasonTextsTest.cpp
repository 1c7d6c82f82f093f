// Every refusal and failure the program can show, in a box or on the keep
// notice, brought about by its cause and collected: each is Japanese (no
// ASCII letter outside the file paths it names, the program's name and
// the tape's P mark aside) and each of its lines one sentence, closed by
// exactly one 「。」.  The arithmetic's failures are the exception box's
// own: their messages get the box's "." and nothing else.
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ActiveForm.h"
#include "ClipboardErrors.h"
#include "CorrectionBox.h"
#include "ExceptionBox.h"
#include "KeepingNotice.h"
#include "KeptTape.h"
#include "MathErrors.h"
#include "ModalBoxCatcher.h"
#include "OpenTapeFile.h"
#include "Tape.h"
#include "TapeEditor.h"
#include "TapeFileProgress.h"
#include "TapeFileText.h"
#include "TapeJournal.h"
#include "Unit1.h"
#include "WindowScript.h"

using namespace zumivo;

class ReasonTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void everyReasonIsOneJapaneseSentence();

 private:
  // Each text shown, with what brought it about.
  void Collect(const QString& cause, const QString& text) { texts_.append({cause, text}); }
  void CollectTapeFileBoxes();
  void CollectKeepNotices();
  void CollectOtherBoxes();

  QTemporaryDir dir_;
  QString root_;
  QList<std::pair<QString, QString>> texts_;
};

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

void ReasonTextsTest::initTestCase() {
  StartUpAsTheProgramDoes();
  QVERIFY(dir_.isValid());
  root_ = dir_.path();
}

// テープを開く... and テープを保存...: each way a file is no tape, cannot be
// read or written, or does not add up.
void ReasonTextsTest::CollectTapeFileBoxes() {
  ModalBoxCatcher boxes;
  auto form = NewActiveForm();
  QVERIFY(form);
  const QByteArray line = "1\t+\t\t3ff0000000000000\n";
  const std::pair<const char*, QByteArray> files[] = {
      {"empty", ""},
      {"cut", line + "2\t+"},
      {"columns", "1\t+\t\n"},
      {"bits", "1\t+\t\tzz\n"},
      {"mark", "1\t?\t\t3ff0000000000000\n"},
      {"escape", "1\t+\t\\q\t3ff0000000000000\n"},
      {"extra", "1\t+\t\t3ff0000000000000/is:1\n"},
  };
  for (const auto& [name, bytes] : files) {
    const QString path = root_ + QStringLiteral("/%1.txt").arg(QLatin1String(name));
    WriteFile(path, bytes);
    QVERIFY(!zumivo::testing::OpenTape(*form, path));
    // Found while reading: told on the progress line, not in a box.
    Collect(QStringLiteral("line"), form->TapeFileProgress1->Text());
  }
  const QString large = root_ + QStringLiteral("/large.txt");
  {
    QFile file(large);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(qint64(kMaxTapeFileBytes) + 1));  // sparse: no disk taken
  }
  const QString fifo = root_ + QStringLiteral("/fifo.txt");
  QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& path : {large, fifo, root_, root_ + QStringLiteral("/none.txt")})
    QVERIFY(!zumivo::testing::OpenTape(*form, path));
  // Figures that do not add up: more lines than the box lists.
  QByteArray wrong = "1\t+\t\t3ff0000000000000\n5\t◇\t\t4014000000000000\n";
  for (int i = 0; i < 12; ++i) wrong += "7\t+\t\t3ff0000000000000\n";
  WriteFile(root_ + QStringLiteral("/wrong.txt"), wrong);
  QVERIFY(zumivo::testing::OpenTape(*form, root_ + QStringLiteral("/wrong.txt")));
  Collect(QStringLiteral("line"), form->TapeFileProgress1->Text());
  // Saving into a folder that is not there, onto a folder, and where no one
  // may write (/sys refuses even the super-user).
  for (const QString& path :
       {root_ + QStringLiteral("/none/tape.txt"), root_, QStringLiteral("/sys/tape.txt")})
    QVERIFY(!form->SaveTapeTo(path));
  // The tape's own refusals: a result corrected or deleted.
  QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  form->activateWindow();
  form->Memo1->setFocus();
  testing::TypeInto(*form, "1 + 2 + Right");
  const int total = form->TapeList1->model()->rowCount() - 1;
  form->TapeEditor1->Correct(total);
  form->TapeEditor1->Delete(total);
  QTRY_COMPARE(boxes.Seen().size(), std::size_t(9));
  for (const SeenBox& box : boxes.Seen()) Collect(QStringLiteral("box"), box.text);
}

// Each cause that keeps the tape from the next start, and each damage of a
// kept tape, as the notice words it.
void ReasonTextsTest::CollectKeepNotices() {
  namespace fs = std::filesystem;
  int folders = 0;
  // A kept tape's folder, with the journal's bytes planted first ("" none).
  const auto folder = [&](const std::string& journal) {
    const std::string path = (root_ + QStringLiteral("/state%1").arg(++folders)).toStdString();
    fs::create_directory(path);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
    if (!journal.empty()) std::ofstream(path + "/tape.journal", std::ios::binary) << journal;
    return path;
  };
  const auto notice = [&](const QString& cause, const RestoredTape& restored) {
    if (restored.notKept != NotKept::No)
      Collect(cause, NotKeepingText(restored.notKept) + u'\n' +
                         DetailsText(QString::fromStdString(restored.error)));
    if (!restored.damage.empty())
      Collect(cause, DamagedText(QString::fromStdString(restored.damage),
                                 QString::fromStdString(restored.asidePath)));
  };
  const auto open = [&](const QString& cause, const std::string& path,
                        KeptTapeOptions options = {}) {
    KeptTape kept(path, options);
    const RestoredTape restored = kept.Open();
    QVERIFY2(restored.notKept != NotKept::No || !restored.damage.empty(), qPrintable(cause));
    notice(cause, restored);
  };
  const std::string magic(kJournalMagic);
  const std::pair<const char*, std::string> damaged[] = {
      {"no tape", "12.5\t+\n"},
      {"checksum", magic + std::string("\x09\0\0\0\0\0\0\0\0", 9)},
      {"no sense", magic + LineRecord({1, TapeMark::Add}, nullptr)},
      {"length", magic + std::string("\x02\xff\xff\xff\x7f\0\0\0\0", 9)},
      {"cut short", magic + RunRecord(1).substr(0, 5)},
  };
  for (const auto& [cause, bytes] : damaged) open(QString::fromLatin1(cause), folder(bytes));
  open(QStringLiteral("newer"), folder(std::string("ZUMTAPE\x03", 8) + RunRecord(1)));
  KeptTapeOptions small;
  small.largestJournal = 4;
  open(QStringLiteral("too large"), folder(magic + RunRecord(1)), small);
  const std::string file = folder("") + "/plain";
  std::ofstream(file) << "x";
  open(QStringLiteral("no folder"), file + "/zumivo");
  const std::string open0755 = folder("");
  fs::permissions(open0755, fs::perms::group_read | fs::perms::group_exec, fs::perm_options::add);
  open(QStringLiteral("open folder"), open0755);
  const std::string link = folder("");
  fs::create_symlink(file, link + "/tape.journal");
  open(QStringLiteral("link"), link);
  const std::string fifo = folder("");
  QCOMPARE(::mkfifo((fifo + "/tape.journal").c_str(), 0600), 0);
  open(QStringLiteral("fifo"), fifo);
  const std::string twice = folder(magic);
  fs::create_hard_link(twice + "/tape.journal", twice + "/other");
  open(QStringLiteral("hard link"), twice);
  {
    const std::string shared = folder("");
    Tape tape;  // outlives the copy that follows it
    KeptTape first(shared);
    QCOMPARE(first.Open().notKept, NotKept::No);
    open(QStringLiteral("another copy"), shared);
    // The journal removed under a running copy: writing stops.
    first.Follow(tape);
    fs::remove(shared + "/tape.journal");
    tape.Append(1, TapeMark::Add);
    first.KeepNow();
    QVERIFY(!first.WriteError().empty());
    Collect(QStringLiteral("removed"), NotKeepingText(NotKept::CannotWrite) + u'\n' +
                                           DetailsText(QString::fromStdString(first.WriteError())));
  }
}

// The exception box's failures that have no file, and the correction box's.
void ReasonTextsTest::CollectOtherBoxes() {
  Collect(QStringLiteral("clipboard"), ExceptionBoxText(EClipboardUnreadable().what()));
  Collect(QStringLiteral("clipboard"), ExceptionBoxText(EClipboardTooLong().what()));
  Collect(QStringLiteral("memory"), ExceptionBoxText(kOutOfMemoryText));
  Collect(QStringLiteral("unknown"), ExceptionBoxText(kUnknownFailureText));
  for (const QString& text : {QStringLiteral("#"), QString(400, u'9'), QStringLiteral("-5")}) {
    QString why;
    QVERIFY(!CorrectionBox::Read(text, false, Separators{}, &why));
    Collect(QStringLiteral("correction"), why);
  }
}

void ReasonTextsTest::everyReasonIsOneJapaneseSentence() {
  CollectTapeFileBoxes();
  CollectKeepNotices();
  CollectOtherBoxes();
  QCOMPARE(texts_.size(), 38);
  // A path runs from the test's folder (or /sys) to the next character no
  // file name here has; a box that names the file alone names a .txt.
  const QRegularExpression path(
      QStringLiteral("(%1|/sys)[^\\s:（）]*|[\\w.]+\\.txt").arg(QRegularExpression::escape(root_)));
  const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
  for (const auto& [cause, text] : texts_) {
    if (qEnvironmentVariableIsSet("ZUMIVO_SHOW_REASONS"))
      qInfo("%s: %s", qPrintable(cause), qPrintable(text));
    const QString context = cause + QStringLiteral(": ") + text;
    QString words = text;
    words.remove(path).remove(QStringLiteral("Zumivo")).remove(QStringLiteral("(P)"));
    QVERIFY2(!words.contains(letter), qPrintable(context));
    QVERIFY2(!text.contains(QStringLiteral("。.")), qPrintable(context));
    for (const QString& sentence : text.split(u'\n')) {
      QVERIFY2(sentence.endsWith(u'。') && !sentence.endsWith(QStringLiteral("。。")),
               qPrintable(context));
    }
  }
  // The arithmetic's failures: the box closes each message with its ".".
  for (const MathFailure kind :
       {MathFailure::ZeroDivide, MathFailure::InvalidOp, MathFailure::Overflow}) {
    const QString text = ExceptionBoxText(Message(kind));
    QVERIFY2(!text.contains(letter), qPrintable(text));
    QVERIFY2(text.endsWith(u'.') && !text.endsWith(QStringLiteral("..")) && !text.contains(u'。'),
             qPrintable(text));
  }
}

QTEST_MAIN(ReasonTextsTest)
#include "ReasonTextsTest.moc"
