// The kept tape in the window: the earlier runs above a divider each, a
// damaged kept tape reported in a box with what could be read still shown,
// and テープをクリア asking before it removes the earlier runs.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ActiveForm.h"
#include "KeptTape.h"
#include "ModalBoxCatcher.h"
#include "StoredSettings.h"
#include "Unit1.h"

class KeptTapeWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void eachRunComesBackAboveItsDivider();
  void aDamagedKeptTapeIsReportedAndItsSoundPartShown();
  void clearingAsksBeforeItRemovesEarlierRuns();
  void aSavedTapeOpensAsHistoryBelowTheKeptOne();
  void whatIsNoTapeIsRefusedAndChangesNothing();
  void theEarlierRunsShowTheChosenDecimals();

 private:
  // A form that keeps its tape in the test's folder, its kept tape shown.
  std::unique_ptr<TForm1> StartForm();
  void Type(TForm1& form, const char* keys);
  // The panel's rows, one text each.
  static QStringList PanelRows(const TForm1& form);

  std::unique_ptr<QTemporaryDir> state;
  std::unique_ptr<ModalBoxCatcher> boxes;
};

void KeptTapeWindowTest::initTestCase() {
  StartUpAsTheProgramDoes();
}

void KeptTapeWindowTest::init() {
  state = std::make_unique<QTemporaryDir>();
  boxes = std::make_unique<ModalBoxCatcher>();
}

void KeptTapeWindowTest::cleanup() {
  // The decimals setting is kept between runs: back to F for the next test.
  zumivo::StoreSettings({});
  boxes.reset();
  state.reset();
}

std::unique_ptr<TForm1> KeptTapeWindowTest::StartForm() {
  auto form = NewActiveForm();
  if (!form) return nullptr;
  form->KeepTape(state->filePath(QStringLiteral("zumivo")));
  if (!QTest::qWaitFor([&] { return form->IsTapeRestored(); })) return nullptr;
  form->Memo1->setFocus();
  return form;
}

void KeptTapeWindowTest::Type(TForm1& form, const char* keys) {
  for (const char* k = keys; *k; ++k) {
    if (*k == ' ') continue;
    const Qt::Key key = *k == '+' ? Qt::Key_Plus : Qt::Key(Qt::Key_0 + (*k - '0'));
    QTest::keyClick(form.Memo1, key, Qt::KeypadModifier);
  }
}

QStringList KeptTapeWindowTest::PanelRows(const TForm1& form) {
  QStringList rows;
  const QAbstractItemModel* model = form.TapeList1->model();
  // As the panel draws a row: the amount, then its mark (a divider has none).
  for (int row = 0; row < model->rowCount(); ++row) {
    const QString mark = model->index(row, 1).data().toString();
    rows << model->index(row, 0).data().toString() + (mark.isEmpty() ? QString() : "  " + mark);
  }
  return rows;
}

void KeptTapeWindowTest::eachRunComesBackAboveItsDivider() {
  const QString divider =
      QStringLiteral("── %1 ──")
          .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
  {
    auto form = StartForm();
    QVERIFY(form);
    Type(*form, "12+ 3+");
  }
  {
    auto form = StartForm();
    QVERIFY(form);
    QCOMPARE(PanelRows(*form), (QStringList{"12  +", "3  +", divider}));
    Type(*form, "4+");
    QCOMPARE(PanelRows(*form), (QStringList{"12  +", "3  +", divider, "4  +"}));
    QCOMPARE(form->State().Sum, 4.0);  // the total starts at 0
  }
  auto form = StartForm();
  QVERIFY(form);
  QCOMPARE(PanelRows(*form), (QStringList{"12  +", "3  +", divider, "4  +", divider}));
  QVERIFY(boxes->Seen().empty());
}

void KeptTapeWindowTest::aDamagedKeptTapeIsReportedAndItsSoundPartShown() {
  {
    auto form = StartForm();
    QVERIFY(form);
    Type(*form, "5+ 6+");
  }
  QFile journal(state->filePath(QStringLiteral("zumivo/tape.journal")));
  QVERIFY(journal.open(QIODevice::ReadWrite));
  QVERIFY(journal.resize(journal.size() - 3));  // the last line cut short
  journal.close();
  auto form = StartForm();
  QVERIFY(form);
  QTRY_COMPARE(boxes->Seen().size(), std::size_t{1});
  QVERIFY2(boxes->Seen()[0].text.contains(QStringLiteral("tape.journal.damaged-")),
           qPrintable(boxes->Seen()[0].text));
  QCOMPARE(PanelRows(*form).first(), QStringLiteral("5  +"));
  QCOMPARE(PanelRows(*form).size(), 2);
}

void KeptTapeWindowTest::clearingAsksBeforeItRemovesEarlierRuns() {
  {
    auto form = StartForm();
    QVERIFY(form);
    Type(*form, "7+");
  }
  auto form = StartForm();
  QVERIFY(form);
  Type(*form, "8+");
  boxes->CloseWith(ModalBoxCatcher::Close::PressEscape);
  form->TapeClear1->trigger();
  QCOMPARE(boxes->Seen().size(), std::size_t{1});
  QCOMPARE(boxes->Seen()[0].buttons, QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(PanelRows(*form).size(), 3);  // nothing removed
  // The user moves to はい and presses Enter.
  boxes->whileOpen = [](QMessageBox* box) { box->setDefaultButton(QMessageBox::Yes); };
  boxes->CloseWith(ModalBoxCatcher::Close::PressEnter);
  form->TapeClear1->trigger();
  QCOMPARE(boxes->Seen().size(), std::size_t{2});
  QCOMPARE(PanelRows(*form), QStringList{});
  form.reset();
  form = StartForm();
  QVERIFY(form);
  QCOMPARE(PanelRows(*form), QStringList{});
}

// Saved with an earlier run above this one, then opened: the same lines,
// each run's divider, and one naming the file after the lines of the run
// that was live when it was saved.
void KeptTapeWindowTest::aSavedTapeOpensAsHistoryBelowTheKeptOne() {
  {
    auto form = StartForm();
    QVERIFY(form);
    Type(*form, "1+ 2+");
  }
  auto form = StartForm();
  QVERIFY(form);
  Type(*form, "3+");
  const QStringList before = PanelRows(*form);
  QCOMPARE(before.size(), 4);
  const QString path = state->filePath(QStringLiteral("テープ.txt"));
  QVERIFY(form->SaveTapeTo(path));
  QVERIFY(form->OpenTapeFrom(path));
  const QStringList opened = before.mid(0, 3) + before.mid(0, 3) +
                             QStringList{QStringLiteral("3  +"), QStringLiteral("── テープ.txt ──"),
                                         QStringLiteral("3  +")};
  QCOMPARE(PanelRows(*form), opened);
  QVERIFY(boxes->Seen().empty());
  // Saved again and opened again: the same text, so every bit came back.
  const QString again = state->filePath(QStringLiteral("again.txt"));
  QVERIFY(form->SaveTapeTo(again));
  QFile a(again);
  QVERIFY(a.open(QIODevice::ReadOnly));
  QVERIFY(a.readAll().contains("3\t+\t\t4008000000000000\n── テープ.txt ──\n"));
}

void KeptTapeWindowTest::whatIsNoTapeIsRefusedAndChangesNothing() {
  auto form = StartForm();
  QVERIFY(form);
  Type(*form, "9+");
  const QString path = state->filePath(QStringLiteral("letter.txt"));
  for (const QByteArray& bytes : {QByteArray("Dear diary,\n"), QByteArray("9\t+\t\t40220000")}) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    boxes->Forget();
    QVERIFY(!form->OpenTapeFrom(path));
    QCOMPARE(boxes->Seen().size(), std::size_t{1});
    QVERIFY(boxes->Seen()[0].text.startsWith(QStringLiteral("テープを開けませんでした")));
    QCOMPARE(PanelRows(*form), QStringList{QStringLiteral("9  +")});
  }
}

// The earlier runs are written as the live tape is: with the decimals the
// menu chose, on the panel, in テープをコピー and in the saved file alike;
// the file still carries the exact bits and opens without complaint.
void KeptTapeWindowTest::theEarlierRunsShowTheChosenDecimals() {
  {
    auto form = StartForm();
    QVERIFY(form);
    Type(*form, "12+");
  }
  auto form = StartForm();
  QVERIFY(form);
  Type(*form, "3+");
  auto* two = form->findChild<QAction*>(QStringLiteral("Decimals2"));
  QVERIFY(two);
  two->trigger();
  QCOMPARE(form->Options().decimals, zumivo::Decimals::Two);
  const QStringList rows = PanelRows(*form);
  QCOMPARE(rows.size(), 3);
  QCOMPARE(rows[0], QStringLiteral("12.00  +"));
  QCOMPARE(rows[2], QStringLiteral("3.00  +"));
  form->TapeCopy1->trigger();
  QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("12.00\t+\n")));
  const QString path = state->filePath(QStringLiteral("two.txt"));
  QVERIFY(form->SaveTapeTo(path));
  QFile saved(path);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  const QByteArray text = saved.readAll();
  QVERIFY2(text.startsWith("12.00\t+\t\t4028000000000000\n"), text.constData());
  QVERIFY2(text.contains("\n3.00\t+\t\t4008000000000000\n"), text.constData());
  QVERIFY(form->OpenTapeFrom(path));
  QVERIFY(boxes->Seen().empty());
}

QTEST_MAIN(KeptTapeWindowTest)
#include "KeptTapeWindowTest.moc"
