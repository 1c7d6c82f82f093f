// The main form on the offscreen platform: which handlers see which keys and
// in what order, the menu and its shortcuts against the text box, the focus,
// the Total button, the boxes, and the clipboard commands.
#include <QAbstractButton>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ActiveForm.h"
#include "CalculatorScript.h"
#include "Identity.h"
#include "MathErrors.h"
#include "ModalBoxCatcher.h"
#include "QtTranslations.h"
#include "Unit1.h"
#include "WindowScript.h"

using namespace zumivo;
using testing::ScriptedCalculator;

namespace {

QString DisplayOf(const TForm1& form) {
  return QString::fromStdString(form.Text());
}

void SetClipboardText(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void startsEmptyWithTheFocusInTheDisplay();
  void partsAreTheOnesDescribed();
  void everyCaptionHasItsCharactersAndOneLineFits();
  void qtOwnTextsAreJapanese();
  void selectionHiddenWithoutTheFocus();
  void menuKeyboardModeIsHighlighted();
  void keysAreRoutedInTheHeadlessStrokeOrder_data();
  void keysAreRoutedInTheHeadlessStrokeOrder();
  void handlersSeeTheKeyBeforeAndAfterTheBoxAppliesIt();
  void failedKeyDownIsReportedAndNotApplied();
  void arithmeticFailureShowsTheExceptionBox();
  void heldKeyComesUpOnce();
  void keyThatWentDownElsewhereIsNoKeyStroke();
  void displayHasTheKeyboardAfterQtsDialogs();
  void escapeBackFromAMenuIsNoKeyStroke_data();
  void escapeBackFromAMenuIsNoKeyStroke();
  void keyComesUpAfterNumLockChanged();
  void keypadAsTheWaylandPlatformReportsIt_data();
  void keypadAsTheWaylandPlatformReportsIt();
  void shortcutsBeatTheTextBox_data();
  void shortcutsBeatTheTextBox();
  void menuShortcutKeyDownReachesNoHandler();
  void tabMovesTheFocusAndReachesNoHandler_data();
  void tabMovesTheFocusAndReachesNoHandler();
  void totalButtonReturnsTheFocusWithoutKeyEvents();
  void totalButtonKeys_data();
  void totalButtonKeys();
  void pasteThroughTheClipboard_data();
  void pasteThroughTheClipboard();
  void pasteKeepsAPendingOperation();
  void hugePasteIsReadWhole();
  void failedPasteKeepsThePastedText();
  void copyPutsTheDisplayOnTheClipboard();
  void keysReachAWindowTakenForInactive();
  void repeatTogglesTheOption();
  void closingAsksNothing();
  void versionBox_data();
  void versionBox();

 private:
  // Records every call of the display's two handlers with the display text
  // at that moment.
  void TraceHandlers();
  void Type(std::string_view script) { testing::TypeInto(*form, script); }
  // A key the key scripts cannot say: a chord, or a key of a table of keys
  // and modifiers.
  void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

  struct Call {
    char kind;  // 'd' key down, 'u' key up
    int vk;
    QString display;
    bool operator==(const Call&) const = default;
  };

  std::unique_ptr<TForm1> form;
  std::unique_ptr<ModalBoxCatcher> boxes;
  std::vector<Call> calls;
};

void MainWindowTest::initTestCase() {
  StartUpAsTheProgramDoes();
}

void MainWindowTest::init() {
  boxes = std::make_unique<ModalBoxCatcher>();
  form = NewActiveForm();
  QVERIFY(form);
  calls.clear();
  SetClipboardText(QString());
}

void MainWindowTest::cleanup() {
  form.reset();
  boxes.reset();
}

void MainWindowTest::TraceHandlers() {
  auto down = form->Memo1->OnKeyDown;
  auto up = form->Memo1->OnKeyUp;
  form->Memo1->OnKeyDown = [this, down](VirtualKey k) {
    calls.push_back({'d', k, DisplayOf(*form)});
    down(k);
  };
  form->Memo1->OnKeyUp = [this, up](VirtualKey k) {
    calls.push_back({'u', k, DisplayOf(*form)});
    up(k);
  };
}

void MainWindowTest::Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(target, key, modifiers);
}

void MainWindowTest::startsEmptyWithTheFocusInTheDisplay() {
  QCOMPARE(DisplayOf(*form), QString());
  QCOMPARE(QApplication::focusWidget(), form->Memo1);
  QVERIFY(form->Repeat1->isChecked());
  const CalculatorState& s = form->State();
  QCOMPARE(s.Sum, 0.0);
  QCOMPARE(s.Entry, 0.0);
  QCOMPARE(s.LastResult, 0.0);
  QCOMPARE(s.ResultShown, false);
  QCOMPARE(s.PendingOp, OpNone);
  QCOMPARE(form->windowTitle(), QStringLiteral("Zumivo"));
}

// The window's parts as one table: the menu's items in order with their
// texts and shortcuts, the fonts asked for, and how the display shows its
// text.  (The geometry: DisplayWidthTest; what each item does: the tests
// of its command.)
void MainWindowTest::partsAreTheOnesDescribed() {
  struct Item {
    QAction* action;
    const char* text;  // "" for a separator
    const char* shortcut;
  };
  const Item bar[] = {
      {form->Exit1, "終了", "Ctrl+Q"},
      {form->Edit5->menuAction(), "編集", ""},
      {form->Calculate1.menu->menuAction(), "計算", ""},
      {form->N1, "ﾊﾞｰｼﾞｮﾝ", ""},
  };
  const Item drop[] = {
      {form->Copy1, "コピー", "Ctrl+C"},
      {form->Paste1, "貼り付け", "Ctrl+V"},
      {form->N2, "", ""},
      {form->Repeat1, "リピート", "Ctrl+R"},
      {form->NumberRow1, "数字キーで計算", ""},
      {form->Decimals1->menuAction(), "小数点", ""},
      {form->N3, "", ""},
      {form->TapeCopy1, "テープをコピー", ""},
      {form->TapeSave1, "テープを保存...", ""},
      {form->TapeOpen1, "テープを開く...", ""},
      {form->TapePrint1, "テープを印刷...", ""},
      {form->TapeClear1, "テープをクリア", ""},
      {form->TapeEditor1->Correct1, "訂正...\tF2", ""},
      {form->TapeEditor1->Undo1, "元に戻す", "Ctrl+Z"},
      {form->TapeEditor1->Redo1, "やり直し", "Ctrl+Shift+Z"},
      {form->N4, "", ""},
      {form->Tape1, "テープ", "Ctrl+T"},
  };
  const auto compare = [this](const QList<QAction*>& got, const auto& want) {
    QCOMPARE(got.size(), qsizetype(std::size(want)));
    for (qsizetype i = 0; i < got.size(); ++i) {
      const Item& item = want[i];
      QCOMPARE(got[i], item.action);
      QCOMPARE(item.action->isSeparator(), *item.text == '\0');
      QCOMPARE(item.action->text(), QString::fromUtf8(item.text));
      QCOMPARE(item.action->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut)));
      QVERIFY(item.action->isVisible());
      // 訂正... waits for a line with a keyed amount to be selected, 元に戻す
      // and やり直し for an edit of the tape.
      QCOMPARE(item.action->isEnabled(), item.action != form->TapeEditor1->Correct1 &&
                                             item.action != form->TapeEditor1->Undo1 &&
                                             item.action != form->TapeEditor1->Redo1);
    }
  };
  compare(form->MainMenu1->actions(), bar);
  if (QTest::currentTestFailed()) return;
  compare(form->Edit5->actions(), drop);
  if (QTest::currentTestFailed()) return;

  DisplayMemo* memo = form->Memo1;
  const std::pair<const char*, bool> facts[] = {
      {"the window's font", form->font().family() == QStringLiteral("ＭＳ Ｐゴシック")},
      {"the window's font size", form->font().pixelSize() == 12},
      {"the display's font size", memo->font().pixelSize() == 16},
      {"the Total button's caption", form->Button1->text() == QStringLiteral("Total")},
      {"the display right-aligned",
       memo->document()->defaultTextOption().alignment() == Qt::AlignRight},
      {"the display wraps at its width", memo->lineWrapMode() == QPlainTextEdit::WidgetWidth},
      {"no scroll bars", memo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                             memo->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff},
      {"no input method", !memo->testAttribute(Qt::WA_InputMethodEnabled)},
  };
  for (const auto& [what, holds] : facts) QVERIFY2(holds, what);
}

// The face actually used has every character of the captions (no boxes in
// place of kana), a line of the display's font fits in the display, and
// the display and the button tell a screen reader what they are.
void MainWindowTest::everyCaptionHasItsCharactersAndOneLineFits() {
  for (const QString& caption : {QStringLiteral("終了編集コピー貼り付けリピートテープを保存クリア"),
                                 QStringLiteral("ﾊﾞｰｼﾞｮﾝ")})
    for (QChar c : caption) QVERIFY2(QFontMetrics(form->font()).inFont(c), qPrintable(QString(c)));
  const QRect inside = form->Memo1->viewport()->rect();
  QVERIFY2(QFontMetrics(form->Memo1->font()).height() <= inside.height(),
           qPrintable(QString::number(inside.height())));
  for (QWidget* part : {static_cast<QWidget*>(form->Memo1), static_cast<QWidget*>(form->Button1)})
    QVERIFY(!part->accessibleName().isEmpty() && !part->accessibleDescription().isEmpty());
}

// The display's context menu comes from Qt; with Qt's translations loaded
// as at start it reads in Japanese, as the window's own menu does.
void MainWindowTest::qtOwnTextsAreJapanese() {
  QVERIFY(InstallQtJapaneseTranslations());
  std::unique_ptr<QMenu> menu(form->Memo1->createStandardContextMenu());
  QStringList texts;
  for (QAction* item : menu->actions())
    if (!item->isSeparator()) texts << item->text().section(u'\t', 0, 0);
  const QStringList want = {QStringLiteral("元に戻す(&U)"), QStringLiteral("やり直す(&R)"),
                            QStringLiteral("切り取り(&T)"), QStringLiteral("コピー(&C)"),
                            QStringLiteral("貼り付け(&P)"), QStringLiteral("削除"),
                            QStringLiteral("すべてを選択")};
  QCOMPARE(texts, want);
}

void MainWindowTest::selectionHiddenWithoutTheFocus() {
  Type("1 2 3");
  Key(form->Memo1, Qt::Key_Home, Qt::ShiftModifier);  // a chord: no script word
  QVERIFY(form->Memo1->textCursor().hasSelection());
  const QColor highlight = form->Memo1->palette().color(QPalette::Active, QPalette::Highlight);
  const auto highlighted = [&] {
    const QImage image = form->Memo1->viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == highlight;
    return count;
  };
  QVERIFY(highlighted() > 20);
  Type("Tab");
  QCOMPARE(QApplication::focusWidget(), form->Button1);
  QCOMPARE(highlighted(), 0);
  QVERIFY(form->Memo1->textCursor().hasSelection());
  Type("Tab");
  QCOMPARE(QApplication::focusWidget(), form->Memo1);
  QVERIFY(highlighted() > 20);
}

// A tap of Alt gives the menu bar the keyboard; its active item must show.
void MainWindowTest::menuKeyboardModeIsHighlighted() {
  QMenuBar* bar = form->MainMenu1;
  const auto highlightedIn = [&](QAction* item) {
    const QImage image = bar->grab(bar->actionGeometry(item)).toImage();
    const QColor highlight = bar->palette().color(QPalette::Active, QPalette::Highlight);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == highlight;
    return count;
  };
  QCOMPARE(highlightedIn(form->Exit1), 0);
  Type("Alt");
  QCOMPARE(bar->activeAction(), form->Exit1);
  QVERIFY(highlightedIn(form->Exit1) > 20);
  Type("Right");  // the menu bar has the focus now
  QCOMPARE(bar->activeAction(), form->Edit5->menuAction());
}

void MainWindowTest::keysAreRoutedInTheHeadlessStrokeOrder_data() {
  QTest::addColumn<QString>("script");
  QTest::newRow("add") << "1 2 + 3 4 +";
  QTest::newRow("subtract and Enter") << "1 0 0 - 2 5 . 5 Enter";
  QTest::newRow("repeat add") << "5 + + Enter";
  QTest::newRow("multiply chain") << "1 2 * 3 * 2 + 1 0 -";
  QTest::newRow("divide") << "1 0 / 4 +";
  QTest::newRow("total twice by arrows") << "1 2 + Right Left";
  QTest::newRow("total, digit, total") << "1 2 + Up 5 Down";
  QTest::newRow("clear entry and all clear") << "1 2 Del 3 + 4 Esc 5 +";
  QTest::newRow("keypad 0 after a result") << "1 2 3 4 + 0";
  QTest::newRow("edit a result after Home") << "1 2 + Home 5";
  QTest::newRow("Backspace") << "1 2 3 Back +";
  QTest::newRow("Return key") << "7 Ret 8 Ret";
  QTest::newRow("F5 and F12 after results") << "1 + F5 2 + F12 3 +";
  QTest::newRow("NumLock off digits and point") << "off1 off5 off. off5 + off0 +";
  QTest::newRow("keypad comma is the point") << "1 kp, 5 +";
  QTest::newRow("division by zero") << "1 / 0 + 2 +";
  QTest::newRow("zero by zero") << "0 / 0 Enter 5 +";
  QTest::newRow("paste then operate") << "2 * Paste:1,000 + 3 +";
  QTest::newRow("paste text") << "4 + Paste:abc 1 +";
}

// The window and the headless box run the same calculator, so this checks
// the routing only, not the arithmetic: given the same keys they must end
// with the same display, state and failures, which pins the order in which
// the window delivers a key (key-down rule, the box applies it unless the
// rule failed, release) and the key codes its events map to.
void MainWindowTest::keysAreRoutedInTheHeadlessStrokeOrder() {
  QFETCH(QString, script);
  ScriptedCalculator headless;
  headless.Run(script.toStdString());
  QStringList expectedFailures;
  for (const MathFailure kind : headless.failures)
    expectedFailures << QString::fromUtf8(Message(kind)) + u'.';

  Type(script.toStdString());

  QStringList failures;
  for (const SeenBox& seen : boxes->Seen()) failures << seen.text;
  QCOMPARE(failures, expectedFailures);
  QCOMPARE(DisplayOf(*form), QString::fromStdString(headless.Display()));
  const CalculatorState& got = form->State();
  const CalculatorState& want = headless.State();
  QCOMPARE(got.Sum, want.Sum);
  QCOMPARE(got.Entry, want.Entry);
  QCOMPARE(got.LastResult, want.LastResult);
  QCOMPARE(got.ResultShown, want.ResultShown);
  QCOMPARE(got.PendingOp, want.PendingOp);
}

void MainWindowTest::handlersSeeTheKeyBeforeAndAfterTheBoxAppliesIt() {
  TraceHandlers();
  Type("1 2 + 5 Ret");
  const std::vector<Call> want = {
      {'d', 97, ""},   {'u', 97, "1"},   {'d', 98, "1"},  {'u', 98, "12"}, {'d', 107, "12"},
      {'u', 107, "+"}, {'d', 101, "12"}, {'u', 101, "5"}, {'d', 13, "5"},  {'u', 13, "5\r\n"},
  };
  QCOMPARE(calls.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    QCOMPARE(calls[i].kind, want[i].kind);
    QCOMPARE(calls[i].vk, want[i].vk);
    QCOMPARE(calls[i].display, want[i].display);
  }
  QCOMPARE(DisplayOf(*form), QStringLiteral("17"));
}

void MainWindowTest::failedKeyDownIsReportedAndNotApplied() {
  Type("4");
  auto down = form->Memo1->OnKeyDown;
  form->Memo1->OnKeyDown = [down](VirtualKey k) {
    if (k == 97) throw std::runtime_error("Key refused");
    down(k);
  };
  Type("1");
  QCOMPARE(boxes->Seen().size(), std::size_t(1));
  QCOMPARE(boxes->Seen()[0].text, QStringLiteral("Key refused."));
  QCOMPARE(DisplayOf(*form), QStringLiteral("4"));  // the 1 was not typed
  Type("2");
  QCOMPARE(DisplayOf(*form), QStringLiteral("42"));
  QCOMPARE(form->State().Entry, 42.0);
}

void MainWindowTest::arithmeticFailureShowsTheExceptionBox() {
  bool mainWindowBlocked = false;
  QFont messageFont;
  boxes->whileOpen = [&](QMessageBox* open) {
    mainWindowBlocked = QApplication::activeModalWidget() != nullptr &&
                        QApplication::activeModalWidget() != form.get();
    if (auto* label = open->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      messageFont = label->font();
  };
  Type("7 + 1 / 0 Enter");
  QCOMPARE(boxes->Seen().size(), std::size_t(1));
  const SeenBox& box = boxes->Seen()[0];
  QCOMPARE(box.caption, QStringLiteral("Zumivo"));
  QCOMPARE(box.text, QStringLiteral("0 による浮動小数点数除算."));
  // The whole message in the window's Japanese font: one face that has the
  // digit and the kanji alike.
  QCOMPARE(messageFont.family(), form->font().family());
  for (QChar c : box.text) QVERIFY2(QFontMetrics(messageFont).inFont(c), qPrintable(QString(c)));
  QCOMPARE(box.icon, QMessageBox::Critical);
  QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QVERIFY(box.modal);
  QVERIFY(mainWindowBlocked);
  QVERIFY(box.closedAsAsked);
  // The event loop goes on: the window takes keys again, and the total the
  // failure left works on.
  QCOMPARE(form->State().Sum, 7.0);
  QCOMPARE(form->State().PendingOp, OpDivide);
  Type("Del 2 +");
  QCOMPARE(DisplayOf(*form), QStringLiteral("0.5"));
  QCOMPARE(form->State().Sum, 7.5);
  QCOMPARE(boxes->Seen().size(), std::size_t(1));
}

void MainWindowTest::heldKeyComesUpOnce() {
  Type("5");
  QWidget* memo = form->Memo1;
  const auto kp = Qt::KeypadModifier;
  // Presses and releases apart, auto-repeat marked: no key script says it.
  QTest::simulateEvent(memo, true, Qt::Key_Plus, kp, QStringLiteral("+"), false);
  for (int i = 0; i < 3; ++i) {
    QTest::simulateEvent(memo, false, Qt::Key_Plus, kp, QStringLiteral("+"), true);
    QTest::simulateEvent(memo, true, Qt::Key_Plus, kp, QStringLiteral("+"), true);
  }
  QTest::simulateEvent(memo, false, Qt::Key_Plus, kp, QStringLiteral("+"), false);
  QCOMPARE(form->State().Sum, 5.0);
  QCOMPARE(DisplayOf(*form), QStringLiteral("5"));
}

// Enter on the Total button clicks it, and the focus goes back to the
// display before Enter comes up; Enter that closed the exception box comes
// up in the display too.  Neither may act as the display's Enter.
// Qt's own file and print dialogs, cancelled: the window is active again and
// the display has the keyboard (on a bare X server nothing else gives it
// back).
void MainWindowTest::displayHasTheKeyboardAfterQtsDialogs() {
  const ExpectedBox closedByTheTest;
  QTimer closer;
  connect(&closer, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      dialog->reject();
    }
  });
  closer.start(10);
  for (QAction* item : {form->TapeSave1, form->TapeOpen1, form->TapePrint1}) {
    form->Button1->setFocus();
    item->trigger();
    QVERIFY(!QApplication::activeModalWidget());
    QTRY_COMPARE(QApplication::activeWindow(), form.get());
    QTRY_VERIFY2(QApplication::focusWidget() == form->Memo1, qPrintable(item->text()));
  }
}

// The first Escape after the menu bar or a menu gave the display the
// keyboard back is one more step out of the menu; any other key first, or
// the keyboard back from elsewhere, and Escape clears as ever.
void MainWindowTest::escapeBackFromAMenuIsNoKeyStroke_data() {
  QTest::addColumn<int>("reason");
  QTest::addColumn<QString>("between");
  QTest::addColumn<double>("sum");
  QTest::newRow("menu bar") << int(Qt::MenuBarFocusReason) << "" << 7.0;
  QTest::newRow("menu") << int(Qt::PopupFocusReason) << "" << 7.0;
  QTest::newRow("menu, then a key") << int(Qt::PopupFocusReason) << "Home" << 0.0;
  QTest::newRow("a box") << int(Qt::ActiveWindowFocusReason) << "" << 0.0;
  QTest::newRow("Tab") << int(Qt::TabFocusReason) << "" << 0.0;
}

void MainWindowTest::escapeBackFromAMenuIsNoKeyStroke() {
  QFETCH(int, reason);
  QFETCH(QString, between);
  QFETCH(double, sum);
  Type("7 +");
  form->Button1->setFocus();
  form->Memo1->setFocus(Qt::FocusReason(reason));
  if (!between.isEmpty()) Type(between.toStdString());
  Type("Esc");
  QCOMPARE(form->State().Sum, sum);
  Type("Esc");
  QCOMPARE(form->State().Sum, 0.0);
}

void MainWindowTest::keyThatWentDownElsewhereIsNoKeyStroke() {
  Type("1 2 +");
  form->Button1->setFocus();
  // Presses and releases apart, each to its widget: no key script says it.
  QTest::simulateEvent(form->Button1, true, Qt::Key_Return, {}, QStringLiteral("\r"), false);
  QCOMPARE(QApplication::focusWidget(), form->Memo1);
  QTest::simulateEvent(form->Memo1, false, Qt::Key_Return, {}, QStringLiteral("\r"), false);
  QCOMPARE(form->State().Sum, 12.0);
  QCOMPARE(DisplayOf(*form), QStringLiteral("12"));

  Type("Esc 1 / 0 Enter");
  QCOMPARE(boxes->Seen().size(), std::size_t(1));
  QTRY_COMPARE(QApplication::focusWidget(), form->Memo1);
  QTest::simulateEvent(form->Memo1, false, Qt::Key_Return, {}, QStringLiteral("\r"), false);
  QTest::simulateEvent(form->Memo1, false, Qt::Key_Escape, {}, QStringLiteral("\x1b"), false);
  QCOMPARE(boxes->Seen().size(), std::size_t(1));
  QCOMPARE(form->State().LastResult, 1.0);
  // Enter held in the display while Tab moves to the button, then released
  // and pressed again there: the release that follows in the display is the
  // button's, not the end of the stroke that began in the display.
  Type("Esc 5");
  QTest::simulateEvent(form->Memo1, true, Qt::Key_Return, {}, QStringLiteral("\r"), false);
  Type("Tab");
  QCOMPARE(QApplication::focusWidget(), form->Button1);
  QTest::simulateEvent(form->Button1, false, Qt::Key_Return, {}, QStringLiteral("\r"), false);
  QTest::simulateEvent(form->Button1, true, Qt::Key_Return, {}, QStringLiteral("\r"), false);
  QCOMPARE(QApplication::focusWidget(), form->Memo1);
  QTest::simulateEvent(form->Memo1, false, Qt::Key_Return, {}, QStringLiteral("\r"), false);
  QCOMPARE(form->State().PendingOp, OpTotalShown);  // the Total command, no + after it
}

void MainWindowTest::keypadAsTheWaylandPlatformReportsIt_data() {
  QTest::addColumn<bool>("numLock");
  QTest::newRow("NumLock on") << true;
  QTest::newRow("NumLock off") << false;
}

// Qt's Wayland platform sets no KeypadModifier: keypad keys come as plain
// keys (keypad + as Key_Plus, keypad 1 with NumLock off as Key_End), told
// apart only by their keysym, the native virtual key.  Held keys repeat on
// the client, releases and presses marked as auto-repeat.  Measured under
// weston; these events are shaped as they arrived there.
void MainWindowTest::keypadAsTheWaylandPlatformReportsIt() {
  QFETCH(bool, numLock);
  struct Native {
    Qt::Key key;
    quint32 keysym;
    const char* text;
  };
  const Native one = numLock ? Native{Qt::Key_1, 0xffb1, "1"} : Native{Qt::Key_End, 0xff9c, ""};
  const Native two = numLock ? Native{Qt::Key_2, 0xffb2, "2"} : Native{Qt::Key_Down, 0xff99, ""};
  const Native point =
      numLock ? Native{Qt::Key_Period, 0xffae, "."} : Native{Qt::Key_Delete, 0xff9f, ""};
  const Native five = numLock ? Native{Qt::Key_5, 0xffb5, "5"} : Native{Qt::Key_Clear, 0xff9d, ""};
  const Native plus{Qt::Key_Plus, 0xffab, "+"};
  const Native times{Qt::Key_Asterisk, 0xffaa, "*"};
  const Native enter{Qt::Key_Enter, 0xff8d, "\r"};
  const auto send = [&](QEvent::Type type, const Native& k, bool repeat = false) {
    QKeyEvent event(type, k.key, Qt::NoModifier, 0, k.keysym, 0, QString::fromLatin1(k.text),
                    repeat);
    QApplication::sendEvent(form->Memo1, &event);
  };
  const auto stroke = [&](const Native& k) {
    send(QEvent::KeyPress, k);
    send(QEvent::KeyRelease, k);
  };
  TraceHandlers();
  for (const Native& k : {one, two, point, five, plus}) stroke(k);
  QCOMPARE(DisplayOf(*form), QStringLiteral("12.5"));
  QCOMPARE(form->State().Sum, 12.5);
  QCOMPARE(calls.front().vk, 97);
  QCOMPARE(calls.back().vk, 107);
  // A held + comes up once.
  stroke(two);
  send(QEvent::KeyPress, plus);
  for (int i = 0; i < 3; ++i) {
    send(QEvent::KeyRelease, plus, true);
    send(QEvent::KeyPress, plus, true);
  }
  send(QEvent::KeyRelease, plus);
  QCOMPARE(form->State().Sum, 14.5);
  for (const Native& k : {two, times, five, enter}) stroke(k);
  QCOMPARE(DisplayOf(*form), QStringLiteral("10"));
  QCOMPARE(form->State().Sum, 24.5);
}

// A keypad key pressed with NumLock on and released with it off comes up as
// the grey key; it is still the same key stroke.
void MainWindowTest::keyComesUpAfterNumLockChanged() {
  // A press and a release of different keys: no key script says it.
  QTest::simulateEvent(form->Memo1, true, Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5"),
                       false);
  QTest::simulateEvent(form->Memo1, false, Qt::Key_Clear, Qt::KeypadModifier, QString(), false);
  QCOMPARE(DisplayOf(*form), QStringLiteral("5"));
  QCOMPARE(form->State().Entry, 5.0);
}

void MainWindowTest::shortcutsBeatTheTextBox_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("onButton");
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("display");
  QTest::addColumn<bool>("repeat");
  QTest::addColumn<bool>("open");
  const int ctrl = Qt::ControlModifier;
  const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  for (bool onButton : {false, true}) {
    const QByteArray where = onButton ? " on the button" : " in the display";
    QTest::newRow("Ctrl+C" + where) << int(Qt::Key_C) << ctrl << onButton << "1,234.5"
                                    << "1,234.5" << true << true;
    QTest::newRow("Ctrl+V" + where) << int(Qt::Key_V) << ctrl << onButton << "77"
                                    << "77" << true << true;
    QTest::newRow("Ctrl+R" + where) << int(Qt::Key_R) << ctrl << onButton << "77"
                                    << "1,234.5" << false << true;
    QTest::newRow("Ctrl+Q" + where) << int(Qt::Key_Q) << ctrl << onButton << "77"
                                    << "1,234.5" << true << false;
    // No shortcut: the letter key replaces a result as any letter does
    // (the Ctrl and Shift before it no longer end its protection).
    const QString replaced = onButton ? "1,234.5" : "";
    QTest::newRow("Ctrl+Shift+C" + where)
        << int(Qt::Key_C) << ctrlShift << onButton << "77" << replaced << true << true;
    QTest::newRow("Ctrl+Shift+V" + where)
        << int(Qt::Key_V) << ctrlShift << onButton << "77" << replaced << true << true;
  }
}

void MainWindowTest::shortcutsBeatTheTextBox() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, onButton);
  QFETCH(QString, clipboard);
  QFETCH(QString, display);
  QFETCH(bool, repeat);
  QFETCH(bool, open);
  Type("Paste:1234.5");
  SetClipboardText(QStringLiteral("77"));
  QWidget* target = onButton ? static_cast<QWidget*>(form->Button1) : form->Memo1;
  target->setFocus();
  Key(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
  QCOMPARE(DisplayOf(*form), display);
  QCOMPARE(form->Repeat1->isChecked(), repeat);
  QCOMPARE(form->isVisible(), open);
  QVERIFY(boxes->Seen().empty());
}

void MainWindowTest::menuShortcutKeyDownReachesNoHandler() {
  TraceHandlers();
  Type("Paste:5");
  Key(form->Memo1, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("5"));
  std::vector<std::pair<char, int>> seen;
  for (const Call& c : calls) seen.emplace_back(c.kind, c.vk);
  // Ctrl goes down and up through both handlers; of the C only the release.
  const std::vector<std::pair<char, int>> want = {{'d', 17}, {'u', 67}, {'u', 17}};
  QCOMPARE(seen, want);
  // A modifier alone is no edit: the result stays protected, and the next
  // digit replaces it.
  QCOMPARE(form->State().ResultShown, true);
  Type("2");
  QCOMPARE(DisplayOf(*form), QStringLiteral("2"));
}

void MainWindowTest::tabMovesTheFocusAndReachesNoHandler_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("Tab") << int(Qt::Key_Tab) << 0;
  QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
}

void MainWindowTest::tabMovesTheFocusAndReachesNoHandler() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  Type("1 2");
  TraceHandlers();
  Key(form->Memo1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(QApplication::focusWidget(), form->Button1);
  Key(form->Button1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(QApplication::focusWidget(), form->Memo1);
  for (const Call& c : calls)
    QVERIFY2(!(c.kind == 'd' && c.vk == 9), "a Tab key-down reached Memo1KeyDown");
  QCOMPARE(DisplayOf(*form), QStringLiteral("12"));
}

void MainWindowTest::totalButtonReturnsTheFocusWithoutKeyEvents() {
  Type("1 2 + 3 0 -");
  TraceHandlers();
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  QCOMPARE(DisplayOf(*form), QStringLiteral("-18"));
  QCOMPARE(form->State().PendingOp, OpTotalShown);
  QCOMPARE(QApplication::focusWidget(), form->Memo1);
  QVERIFY(calls.empty());
  QCOMPARE(form->Memo1->textCursor().position(), 3);
  // The focus is back: keypad keys reach the display.
  Type("4");
  QCOMPARE(DisplayOf(*form), QStringLiteral("4"));
  // Twice in a row clears the total.
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  QCOMPARE(DisplayOf(*form), QStringLiteral("0"));
  QCOMPARE(form->State().Sum, 0.0);
}

void MainWindowTest::totalButtonKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("clicks");
  QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true;
  QTest::newRow("Return") << int(Qt::Key_Return) << 0 << true;
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
  QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
  QTest::newRow("Right") << int(Qt::Key_Right) << 0 << false;
  QTest::newRow("Down") << int(Qt::Key_Down) << 0 << false;
  QTest::newRow("Left") << int(Qt::Key_Left) << 0 << false;
  QTest::newRow("Up") << int(Qt::Key_Up) << 0 << false;
}

// With the focus on the button: Space and plain Enter click it, the arrows
// move the focus back to the display without a Total.
void MainWindowTest::totalButtonKeys() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, clicks);
  Type("1 2 + 3");
  form->Button1->setFocus();
  QSignalSpy clicked(form->Button1, &QPushButton::clicked);
  Key(form->Button1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(clicked.count(), clicks ? 1 : 0);
  QCOMPARE(DisplayOf(*form), clicks ? QStringLiteral("12") : QStringLiteral("3"));
  QCOMPARE(form->State().PendingOp, clicks ? OpTotalShown : OpNone);
  const bool arrow = key >= Qt::Key_Left && key <= Qt::Key_Down;
  QCOMPARE(QApplication::focusWidget() == form->Memo1, clicks || arrow);
}

void MainWindowTest::pasteThroughTheClipboard_data() {
  QTest::addColumn<QString>("mimeType");
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QString>("display");
  QTest::addColumn<double>("sum");
  QTest::newRow("grouped") << "text/plain" << QByteArray("12,345,678") << "12,345,678"
                           << 12345678.0;
  QTest::newRow("leading space") << "text/plain" << QByteArray(" -3.5") << "-3.5" << -3.5;
  QTest::newRow("not a number") << "text/plain" << QByteArray("abc") << "0" << 0.0;
  QTest::newRow("number then words")
      << "text/plain" << QByteArray("12 apples\nand more") << "12" << 12.0;
  QTest::newRow("comma as decimal mark") << "text/plain" << QByteArray("1,5") << "15" << 15.0;
  QTest::newRow("full-width comma stops") << "text/plain" << QByteArray("1，5") << "1" << 1.0;
  QTest::newRow("NUL bytes") << "text/plain" << QByteArray("12\0 34", 6) << "12" << 12.0;
  QTest::newRow("outside Japanese code pages")
      << "text/plain" << QByteArray("😀 12 ℵ") << "0" << 0.0;
  QTest::newRow("invalid UTF-8") << "text/plain"
                                 << QByteArray(
                                        "\xff\xfe"
                                        "9")
                                 << "0" << 0.0;
  QTest::newRow("empty text") << "text/plain" << QByteArray() << "0" << 0.0;
  QTest::newRow("picture only") << "image/png" << QByteArray("\x89PNG\r\n\x1a\n", 8) << "0" << 0.0;
  QTest::newRow("binary only") << "application/octet-stream" << QByteArray("\0\1\2 7", 5) << "0"
                               << 0.0;
}

void MainWindowTest::pasteThroughTheClipboard() {
  QFETCH(QString, mimeType);
  QFETCH(QByteArray, data);
  QFETCH(QString, display);
  QFETCH(double, sum);
  Type("8 + 5");  // a total and a number being keyed, both replaced
  auto* mime = new QMimeData;
  mime->setData(mimeType, data);
  QGuiApplication::clipboard()->setMimeData(mime);
  form->Paste1->trigger();
  QCOMPARE(DisplayOf(*form), display);
  QCOMPARE(form->State().Sum, sum);
  QCOMPARE(form->State().ResultShown, true);
  QCOMPARE(form->Memo1->textCursor().position(), display.size());
  QVERIFY(!form->Memo1->textCursor().hasSelection());
  QVERIFY(boxes->Seen().empty());
}

void MainWindowTest::pasteKeepsAPendingOperation() {
  Type("2 *");
  Type("Paste:10");
  QCOMPARE(DisplayOf(*form), QStringLiteral("10"));
  QCOMPARE(form->State().Sum, 10.0);
  QCOMPARE(form->State().PendingOp, OpMultiply);
  QCOMPARE(form->State().Entry, 2.0);
  QCOMPARE(form->State().LastResult, 2.0);
}

// A paste far beyond what the box keeps: the whole text is read, and the
// result replaces it without the long text ever being laid out.
void MainWindowTest::hugePasteIsReadWhole() {
  QString huge(64 * 1024 * 1024, u'x');
  huge.replace(0, 8, QStringLiteral("6,543.25"));
  SetClipboardText(huge);
  huge.clear();
  form->Paste1->trigger();
  QCOMPARE(DisplayOf(*form), QStringLiteral("6,543.25"));
  QCOMPARE(form->State().Sum, 6543.25);
  QVERIFY(!form->Memo1->HasPendingPaste());
  // Commas anywhere are dropped before reading, also past what the box
  // would keep of the text.
  QString grouped(DisplayMemo::kMaxPastedCharacters, u',');
  grouped[0] = u'4';
  grouped[grouped.size() - 1] = u'2';
  SetClipboardText(grouped + QStringLiteral(",9,9,9,9"));
  form->Paste1->trigger();
  QCOMPARE(form->State().Sum, 429999.0);
  QCOMPARE(DisplayOf(*form), QStringLiteral("429,999"));
}

void MainWindowTest::failedPasteKeepsThePastedText() {
  Type("5 +");
  const QString pasted = QStringLiteral("9e4932 and more\nlines");
  SetClipboardText(pasted);
  QString displayWhileBoxOpen;
  boxes->whileOpen = [&](QMessageBox*) { displayWhileBoxOpen = form->Memo1->toPlainText(); };
  form->Paste1->trigger();
  QCOMPARE(boxes->Seen().size(), std::size_t(1));
  QCOMPARE(boxes->Seen()[0].text, QString::fromUtf8(EOverflow().what()) + u'.');
  QCOMPARE(displayWhileBoxOpen, pasted);
  QCOMPARE(form->Memo1->toPlainText(), pasted);
  QCOMPARE(form->Memo1->textCursor().position(), pasted.size());
  QCOMPARE(form->State().Sum, 5.0);
  QCOMPARE(form->State().ResultShown, true);

  // A huge failing paste keeps what the box keeps of it.
  SetClipboardText(QStringLiteral("9e4932 ") + QString(1 << 20, u'7'));
  form->Paste1->trigger();
  QCOMPARE(boxes->Seen().size(), std::size_t(2));
  QCOMPARE(form->Memo1->toPlainText().size(), DisplayMemo::kMaxPastedCharacters);
}

// The window system sends the keys to the window that has the keyboard,
// even when Qt has lost track of it being active (Wayland, after the
// keyboard left and came back at once): the keys are still the user's, with
// their key-ups and the menu's shortcuts.
void MainWindowTest::keysReachAWindowTakenForInactive() {
  QApplication::setActiveWindow(nullptr);
  QVERIFY(!form->isActiveWindow());
  QWindow* window = form->windowHandle();
  QTest::keyClick(window, Qt::Key_1, Qt::KeypadModifier);
  QTest::keyClick(window, Qt::Key_2, Qt::KeypadModifier);
  QTest::keyClick(window, Qt::Key_Plus, Qt::KeypadModifier);
  QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(DisplayOf(*form), QStringLiteral("12"));
  QCOMPARE(form->State().Sum, 12.0);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
  QVERIFY(form->isActiveWindow());
  QVERIFY(boxes->Seen().empty());
}

void MainWindowTest::copyPutsTheDisplayOnTheClipboard() {
  Type("Paste:1234.5");
  Type("Home");  // caret elsewhere; also ends the result's protection
  const CalculatorState before = form->State();
  form->Copy1->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1,234.5"));
  QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
  QCOMPARE(form->Memo1->textCursor().position(), 7);
  QVERIFY(!form->Memo1->textCursor().hasSelection());
  QCOMPARE(DisplayOf(*form), QStringLiteral("1,234.5"));
  QCOMPARE(form->State().ResultShown, before.ResultShown);
  QCOMPARE(form->State().Sum, before.Sum);
}

void MainWindowTest::repeatTogglesTheOption() {
  form->Repeat1->trigger();
  QVERIFY(!form->Repeat1->isChecked());
  Type("5 + +");
  QCOMPARE(DisplayOf(*form), QStringLiteral("5"));  // the second + added nothing
  form->Repeat1->trigger();
  QVERIFY(form->Repeat1->isChecked());
  Type("Esc 5 + +");
  QCOMPARE(DisplayOf(*form), QStringLiteral("10"));
  // Ctrl+R toggles it too and types nothing.
  Key(form->Memo1, Qt::Key_R, Qt::ControlModifier);
  QVERIFY(!form->Repeat1->isChecked());
  QCOMPARE(DisplayOf(*form), QStringLiteral("10"));
}

// The close box, Alt+F4 and Exit all close the window at once: nothing is
// asked and nothing can refuse.
void MainWindowTest::closingAsksNothing() {
  Type("1 2 +");
  QVERIFY(form->close());  // true: the close event was accepted
  QVERIFY(!form->isVisible());
  QVERIFY(boxes->Seen().empty());
}

void MainWindowTest::versionBox_data() {
  QTest::addColumn<int>("closeWith");
  QTest::newRow("OK") << int(ModalBoxCatcher::Close::ClickOk);
  QTest::newRow("Escape") << int(ModalBoxCatcher::Close::PressEscape);
  QTest::newRow("Enter") << int(ModalBoxCatcher::Close::PressEnter);
}

void MainWindowTest::versionBox() {
  QFETCH(int, closeWith);
  Type("1 2 + 3");
  const CalculatorState before = form->State();
  int textIndent = -1, margin = -1;
  boxes->whileOpen = [&](QMessageBox* open) {
    if (auto* label = open->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      textIndent = label->geometry().left();
    margin = open->layout()->contentsMargins().left();
  };
  boxes->CloseWith(ModalBoxCatcher::Close(closeWith));
  form->N1->trigger();
  QCOMPARE(boxes->Seen().size(), std::size_t(1));
  const SeenBox& box = boxes->Seen()[0];
  QCOMPARE(box.objectName, QStringLiteral("versionBox"));
  QCOMPARE(box.caption, QStringLiteral("Zumivo"));
  QCOMPARE(box.icon, QMessageBox::NoIcon);
  QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QVERIFY(box.okIsDefault);
  QVERIFY(box.okIsEscape);
  QVERIFY(box.modal);
  QVERIFY(box.closedAsAsked);
  const QStringList lines = box.text.split(u'\n');
  QCOMPARE(lines.size(), 3);
  QCOMPARE(lines[0], QStringLiteral(" Zumivo Ver" ZUMIVO_VERSION));
  QCOMPARE(lines[1], QString());
  QVERIFY(!lines[2].trimmed().isEmpty());
  // Nothing beside the text: it starts at the box's margin.
  QCOMPARE(textIndent, margin);
  QVERIFY2(qAbs(box.frame.center().x() - box.screen.center().x()) <= 1 &&
               qAbs(box.frame.center().y() - box.screen.center().y()) <= 1,
           "the box is centred on the screen");
  QCOMPARE(DisplayOf(*form), QStringLiteral("3"));
  QCOMPARE(form->State().Entry, before.Entry);
  QCOMPARE(form->State().Sum, before.Sum);
  QCOMPARE(form->State().ResultShown, before.ResultShown);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
