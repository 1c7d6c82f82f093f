// The tape printed to a PDF file through the code the print dialog uses:
// pdftotext reads back every amount, mark and note in order, each run's
// running total after its lines, the dividers and the page numbers.
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ActiveForm.h"
#include "ModalBoxCatcher.h"
#include "OpenTapeFile.h"
#include "Unit1.h"
#include "WindowScript.h"

class TapePrintTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { StartUpAsTheProgramDoes(); }
  void printedTapeReadsBackInOrder();
};

void TapePrintTest::printedTapeReadsBackInOrder() {
  ModalBoxCatcher boxes;
  QTemporaryDir folder;
  auto form = NewActiveForm();
  QVERIFY(form);
  // An earlier day, with notes, opened from a file; then keys of today.
  QByteArray day =
      "1,234.5\t+\t家賃\t40934a0000000000\n"
      "0.25\t-\tbus fare\t3fd0000000000000\n";
  for (int i = 0; i < 120; ++i) day += "1\t+\t\t3ff0000000000000\n";  // more than a page
  day += "1,354.25\t◇\t\t40952900000000000\n";
  day.replace("40952900000000000", "4095290000000000");
  const QString path = folder.filePath(QStringLiteral("day.txt"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(day);
  file.close();
  QVERIFY(zumivo::testing::OpenTape(*form, path));
  QVERIFY2(boxes.Seen().empty(), boxes.Seen().empty() ? "" : qPrintable(boxes.Seen()[0].text));
  zumivo::testing::TypeInto(*form, "7 + 2 -");

  const QString pdf = folder.filePath(QStringLiteral("tape.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  form->PrintTapeOn(printer);

  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  QVERIFY2(pdftotext.waitForFinished(), "pdftotext (poppler-utils) did not run");
  const QStringList text =
      QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  // Each printed row, its words apart, in order.
  QStringList rows;
  for (const QString& line : text)
    if (!line.simplified().isEmpty()) rows << line.simplified();  // pages part with a form feed
  if (!qEnvironmentVariableIsEmpty("ZUMIVO_KEEP_PDF"))
    QFile::copy(pdf, qEnvironmentVariable("ZUMIVO_KEEP_PDF"));
  QStringList want = {QStringLiteral("1,234.5 + 家賃"), QStringLiteral("0.25 - bus fare")};
  for (int i = 0; i < 120; ++i) want << QStringLiteral("1 +");
  want << QStringLiteral("1,354.25 ◇") << QStringLiteral("1,354.25 計")
       << QStringLiteral("── day.txt ──") << QStringLiteral("7 +") << QStringLiteral("2 -")
       << QStringLiteral("5 計");
  QStringList body;
  QStringList pages;
  for (const QString& row : rows) {
    if (row.contains(QRegularExpression(QStringLiteral("^\\d+ ?/ ?\\d+$"))))
      pages << row;
    else if (!row.contains(
                 QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))))
      body << row;
  }
  for (qsizetype i = 0; i < std::min(body.size(), want.size()); ++i) QCOMPARE(body[i], want[i]);
  QCOMPARE(body.size(), want.size());
  QVERIFY2(pages.size() >= 2, qPrintable(rows.join(u'|')));
  QCOMPARE(pages.first(), QStringLiteral("1/%1").arg(pages.size()));
  QCOMPARE(pages.last(), QStringLiteral("%1/%1").arg(pages.size()));
}

QTEST_MAIN(TapePrintTest)
#include "TapePrintTest.moc"
