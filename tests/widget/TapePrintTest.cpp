// The tape printed to a PDF file through the code the print dialog uses,
// read back with pdftotext -bbox (poppler-utils): every word with its box,
// so that the rows are read strip by strip as a person reads them, and each
// word is seen inside its strip.
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>

#include "ActiveForm.h"
#include "FormatDisplay.h"
#include "ModalBoxCatcher.h"
#include "OpenTapeFile.h"
#include "TapePrint.h"
#include "TapePrintRows.h"
#include "Unit1.h"
#include "WindowScript.h"

namespace {

struct Word {
  QString text;
  QRectF box;  // points, from the page's top left
};
using Page = QList<Word>;

QList<Page> PdfWords(const QString& pdf) {
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0) return {};
  const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
  static const QRegularExpression page(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                       QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression word(
      QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                     "yMax=\"([\\d.]+)\">([^<]*)</word>"));
  QList<Page> pages;
  for (auto p = page.globalMatch(html); p.hasNext();) {
    Page words;
    const QString body = p.next().captured(1);
    for (auto w = word.globalMatch(body); w.hasNext();) {
      const auto m = w.next();
      words.push_back(
          {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                 QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    pages << words;
  }
  return pages;
}

// What a PDF says, read as a person reads the strips.
struct ReadBack {
  QStringList rows;        // every row, strip after strip, page after page
  QStringList footers;     // each page's foot, its words joined ("1/3")
  QList<int> stripsUsed;   // per page: how many strips hold rows
  QStringList outOfStrip;  // words that reach past their strip's edges
};

// Each word belongs to the strip its middle lies in; a word that reaches
// past that strip's edges is out of it.  Words outside every strip are the
// page's head (above) and foot (below).
ReadBack Read(const QList<Page>& pages, const QList<QRectF>& strips) {
  ReadBack read;
  for (const Page& page : pages) {
    std::map<int, QList<Word>> inStrip;
    QString footer;
    for (const Word& word : page) {
      const QPointF middle = word.box.center();
      int strip = -1;
      for (int s = 0; s < strips.size(); ++s)
        if (strips[s].contains(middle)) strip = s;
      if (strip >= 0) {
        inStrip[strip] << word;
        if (word.box.left() < strips[strip].left() || word.box.right() > strips[strip].right())
          read.outOfStrip << word.text;
      } else if (middle.y() > strips.first().bottom()) {
        footer += word.text;
      }
    }
    read.footers << footer;
    read.stripsUsed << static_cast<int>(inStrip.size());
    for (auto& [strip, words] : inStrip) {
      // Top to bottom; a row's words share its middle within half a row.
      std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return a.box.center().y() < b.box.center().y();
      });
      QList<QList<Word>> rows;
      for (const Word& w : words) {
        if (rows.empty() || w.box.center().y() - rows.back().front().box.center().y() > 4)
          rows.push_back({});
        rows.back() << w;
      }
      for (QList<Word>& row : rows) {
        std::sort(row.begin(), row.end(),
                  [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const Word& w : row) texts << w.text;
        read.rows << texts.join(u' ');
      }
    }
  }
  return read;
}

// With ZUMIVO_KEEP_PDFS=FOLDER, the printed files are kept there to be
// looked at (pdftoppm -png -r 60 FOLDER/long.pdf page).
void Keep(const QString& pdf, const QString& name) {
  const QString folder = qEnvironmentVariable("ZUMIVO_KEEP_PDFS");
  if (folder.isEmpty()) return;
  QFile::remove(QDir(folder).filePath(name));
  QFile::copy(pdf, QDir(folder).filePath(name));
}

std::unique_ptr<QPrinter> PdfPrinter(const QString& path) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  printer->setPageSize(QPageSize(QPageSize::A4));
  return printer;
}

}  // namespace

class TapePrintTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { StartUpAsTheProgramDoes(); }
  void printedTapeReadsBackInOrder();
  void longTapeFillsItsPagesInColumns();
  void bookkeepersLinesPrintTheirTextsAndMarks();
  void totalsStayInsideTheStrip();
  void previewHoldsItsFirstPagesOnly();
  void printFileIsOfferedInTheDocumentsFolder();
};

// A day with notes and a corrected line, opened from a file, then keys of
// today: every row in order, the corrected line marked as in the panel.
void TapePrintTest::printedTapeReadsBackInOrder() {
  ModalBoxCatcher boxes;
  QTemporaryDir folder;
  auto form = NewActiveForm();
  QVERIFY(form);
  QByteArray day =
      "1,234.5\t+\t家賃\t40934a0000000000/was:4092c00000000000\n"
      "0.25\t-\tbus fare\t3fd0000000000000\n";
  constexpr int kOnes = 500;  // more than a page
  for (int i = 0; i < kOnes; ++i) day += "1\t+\t\t3ff0000000000000\n";
  day += "1,734.25\t◇\t\t409b190000000000\n";
  const QString path = folder.filePath(QStringLiteral("day.txt"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(day);
  file.close();
  QVERIFY(zumivo::testing::OpenTape(*form, path));
  QVERIFY2(boxes.Seen().empty(), boxes.Seen().empty() ? "" : qPrintable(boxes.Seen()[0].text));
  zumivo::testing::TypeInto(*form, "7 + 2 -");

  const QString pdf = folder.filePath(QStringLiteral("tape.pdf"));
  auto printer = PdfPrinter(pdf);
  form->PrintTapeOn(*printer);
  Keep(pdf, QStringLiteral("tape.pdf"));
  const QList<Page> pages = PdfWords(pdf);
  QVERIFY2(!pages.empty(), "pdftotext (poppler-utils) did not read the PDF");
  const ReadBack read = Read(pages, zumivo::PrintedStrips(*printer, form->RowsToPrint()));

  QStringList want = {QStringLiteral("1,234.5 + 訂 家賃"), QStringLiteral("0.25 - bus fare")};
  for (int i = 0; i < kOnes; ++i) want << QStringLiteral("1 +");
  want << QStringLiteral("1,734.25 ◇") << QStringLiteral("1,734.25 計")
       << QStringLiteral("── day.txt ──") << QStringLiteral("7 +") << QStringLiteral("2 -")
       << QStringLiteral("5 計");
  for (qsizetype i = 0; i < std::min(read.rows.size(), want.size()); ++i)
    QCOMPARE(read.rows[i], want[i]);
  QCOMPARE(read.rows.size(), want.size());
  QVERIFY2(read.outOfStrip.empty(), qPrintable(read.outOfStrip.join(u'|')));
  QVERIFY(pages.size() >= 2);
  for (qsizetype p = 0; p < pages.size(); ++p)
    QCOMPARE(read.footers[p], QStringLiteral("%1/%2").arg(p + 1).arg(pages.size()));
}

// 2,050 lines (a long day) fill their pages: several strips on each page
// but the last, and far fewer pages than one strip a page needs (38).
void TapePrintTest::longTapeFillsItsPagesInColumns() {
  QTemporaryDir folder;
  std::vector<zumivo::TapeLine> lines;
  for (int i = 0; i < 2050; ++i) lines.push_back({1234.5 + i, zumivo::TapeMark::Add});
  zumivo::TapeRowsToPrint rows({}, zumivo::Decimals::Full);
  rows.AddRun(
      lines, [](std::size_t) { return nullptr; }, QString());
  const QString pdf = folder.filePath(QStringLiteral("long.pdf"));
  auto printer = PdfPrinter(pdf);
  zumivo::PrintTape(*printer, rows, QStringLiteral("2026-12-17 09:00"));
  Keep(pdf, QStringLiteral("long.pdf"));
  const QList<Page> pages = PdfWords(pdf);
  QVERIFY2(!pages.empty(), "pdftotext (poppler-utils) did not read the PDF");
  const ReadBack read = Read(pages, zumivo::PrintedStrips(*printer, rows));
  QVERIFY2(pages.size() <= 38 / 3, qPrintable(QString::number(pages.size())));
  for (qsizetype p = 0; p + 1 < read.stripsUsed.size(); ++p) QVERIFY(read.stripsUsed[p] >= 3);
  QCOMPARE(read.rows.size(), 2051);
  for (int i = 0; i < 2050; ++i)  // strip after strip, in order
    QCOMPARE(read.rows[i],
             QString::fromStdString(zumivo::FormatDisplay(1234.5 + i, {})) + QStringLiteral(" +"));
}

// A "#" line prints its text as typed (leading zeros, a date's points) in
// the amount column, from an earlier run and from this one alike, and each
// new mark prints beside its amount.
void TapePrintTest::bookkeepersLinesPrintTheirTextsAndMarks() {
  QTemporaryDir folder;
  using zumivo::TapeMark;
  const std::vector<zumivo::TapeLine> lines = {
      {0, TapeMark::NonAdd},     {12, TapeMark::Add},        {3, TapeMark::Count},
      {12, TapeMark::Total},     {5, TapeMark::MemoryPlus},  {1.1, TapeMark::TaxIncluded},
      {0.1, TapeMark::Tax},      {1, TapeMark::TaxExcluded}, {0, TapeMark::NonAdd},
      {12, TapeMark::GrandTotal}};
  std::map<std::size_t, zumivo::TapeLineExtra> extras;
  extras[0].text = "0012.50";
  extras[8].text = "2026.12.16";
  const auto extraOf = [&extras](std::size_t i) -> const zumivo::TapeLineExtra* {
    const auto it = extras.find(i);
    return it == extras.end() ? nullptr : &it->second;
  };
  zumivo::TapeRowsToPrint rows({}, zumivo::Decimals::Two);
  rows.AddRun(lines, extraOf, QStringLiteral("an earlier run"));
  rows.AddRun(lines, extraOf, QString());
  const QString pdf = folder.filePath(QStringLiteral("bookkeeper.pdf"));
  auto printer = PdfPrinter(pdf);
  zumivo::PrintTape(*printer, rows, QStringLiteral("2026-12-17 09:00"));
  Keep(pdf, QStringLiteral("bookkeeper.pdf"));
  const QList<Page> pages = PdfWords(pdf);
  QVERIFY2(!pages.empty(), "pdftotext (poppler-utils) did not read the PDF");
  const ReadBack read = Read(pages, zumivo::PrintedStrips(*printer, rows));
  const QStringList run = {
      QStringLiteral("0012.50 #"), QStringLiteral("12.00 +"),   QStringLiteral("3 件"),
      QStringLiteral("12.00 ◇"),   QStringLiteral("5.00 M+"),   QStringLiteral("1.10 税込"),
      QStringLiteral("0.10 税"),   QStringLiteral("1.00 税抜"), QStringLiteral("2026.12.16 #"),
      QStringLiteral("12.00 G◇"),  QStringLiteral("12.00 計")};
  QCOMPARE(read.rows.mid(0, run.size()), run);
  QCOMPARE(read.rows.mid(run.size() + 1, run.size()), run);
}

// A run's total wider than any of its lines (and bold): it stays inside the
// strip, right-aligned with the amounts above it, 計 beside it.
void TapePrintTest::totalsStayInsideTheStrip() {
  QTemporaryDir folder;
  struct Case {
    const char* name;
    std::vector<zumivo::TapeLine> lines;
  };
  const Case cases[] = {
      {"a total with more digits",
       std::vector<zumivo::TapeLine>(12, {9'999'999'999.99, zumivo::TapeMark::Add})},
      {"a negative total",
       std::vector<zumivo::TapeLine>(12, {99'999'999.5, zumivo::TapeMark::Subtract})},
      {"a single line", {{7, zumivo::TapeMark::Add}}},
  };
  for (const Case& c : cases) {
    zumivo::TapeRowsToPrint rows({}, zumivo::Decimals::Full);
    rows.AddRun(
        c.lines, [](std::size_t) { return nullptr; }, QStringLiteral("a run"));
    rows.AddRun(
        c.lines, [](std::size_t) { return nullptr; }, QString());
    const QString pdf = folder.filePath(QStringLiteral("total.pdf"));
    auto printer = PdfPrinter(pdf);
    zumivo::PrintTape(*printer, rows, QStringLiteral("2026-12-17 09:00"));
    const QList<Page> pages = PdfWords(pdf);
    QVERIFY2(pages.size() == 1, c.name);
    const QList<QRectF> strips = zumivo::PrintedStrips(*printer, rows);
    const ReadBack read = Read(pages, strips);
    QVERIFY2(read.outOfStrip.empty(), qPrintable(QStringLiteral("%1: %2").arg(
                                          QLatin1String(c.name), read.outOfStrip.join(u'|'))));
    QVERIFY2(read.rows.size() == 2 * static_cast<qsizetype>(c.lines.size()) + 3, c.name);
    QVERIFY2(read.rows[static_cast<qsizetype>(c.lines.size())].endsWith(QStringLiteral(" 計")),
             c.name);
    // The amounts' right edges, the total's among them, are one edge.
    qreal right = -1;
    for (const Word& w : pages[0]) {
      if (!w.text.contains(QRegularExpression(QStringLiteral("\\d")))) continue;  // marks
      if (!strips[0].contains(w.box.center())) continue;
      if (right < 0) right = w.box.right();
      QVERIFY2(qAbs(w.box.right() - right) < 1,
               qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), w.text)));
    }
  }
}

// The preview keeps a picture of each page until it closes: for a long
// tape, the first pages only; printing prints every page.
void TapePrintTest::previewHoldsItsFirstPagesOnly() {
  QTemporaryDir folder;
  std::vector<zumivo::TapeLine> lines(60'000, {1, zumivo::TapeMark::Add});
  zumivo::TapeRowsToPrint rows({}, zumivo::Decimals::Full);
  rows.AddRun(
      lines, [](std::size_t) { return nullptr; }, QString());
  const auto paint = [&rows](QPrinter* printer) {
    zumivo::PrintTape(*printer, rows, QStringLiteral("2026-12-17 09:00"));
  };
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  QPrintPreviewWidget preview(&printer);
  connect(&preview, &QPrintPreviewWidget::paintRequested, this, paint);
  preview.updatePreview();
  QCOMPARE(preview.pageCount(), zumivo::kPreviewPages);
  if (const QString folder = qEnvironmentVariable("ZUMIVO_KEEP_PDFS"); !folder.isEmpty()) {
    preview.resize(700, 900);
    preview.show();
    preview.fitToWidth();
    preview.grab().save(QDir(folder).filePath(QStringLiteral("preview.png")));
  }

  const QString pdf = folder.filePath(QStringLiteral("all.pdf"));
  auto file = PdfPrinter(pdf);
  paint(file.get());
  QVERIFY(PdfWords(pdf).size() > zumivo::kPreviewPages);
}

// The print dialog offers zumivo-tape-YYYY-MM-DD.pdf in the documents
// folder, and the printer stays the one the system chose.
void TapePrintTest::printFileIsOfferedInTheDocumentsFolder() {
  QPrinter printer(QPrinter::HighResolution);
  const QPrinter::OutputFormat format = printer.outputFormat();
  zumivo::OfferPrintFile(printer, QDate(2026, 12, 17));
  QCOMPARE(printer.outputFormat(), format);
  const QString want = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                       QStringLiteral("/zumivo-tape-2026-12-17.pdf");
  QCOMPARE(printer.outputFileName(), want);
  QPrintDialog dialog(&printer);
  const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  QVERIFY2(name, "the print dialog has no file name box");
  QCOMPARE(name->text(), want);
}

QTEST_MAIN(TapePrintTest)
#include "TapePrintTest.moc"
