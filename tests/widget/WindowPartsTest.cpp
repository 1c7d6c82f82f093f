// The window's pure parts: key codes, the keypad's characters, the exception
// box's text, and the display text a paste leaves.
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "DisplayMemo.h"
#include "ExceptionBox.h"
#include "VirtualKeyMapping.h"

using namespace zumivo;

// Checks functions that need no open main window, most of them by table: a slot ending in _data
// fills rows, and the slot of the same name runs once for each row and fetches its columns by
// name. The key, message and paste-limit checks compare a returned value with a literal. The paste
// checks instead take a real text box as the reference, or drive a DisplayMemo through fetch,
// paste and commit and read back what it holds. The test functions share no state, since each
// makes its own widgets, but the last one overwrites the application's clipboard.
class WindowPartsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test finds these slots by name through the meta-object, so a table and its test must keep
  // matching names. A slot without a _data partner runs once.
  void virtualKeys_data();
  void virtualKeys();
  void exceptionBoxText_data();
  void exceptionBoxText();
  void pendingPasteReadsLikeTheBox_data();
  void pendingPasteReadsLikeTheBox();
  void pasteLimitKeepsSurrogatePairs();
  void laidOutPasteKeepsTheWholeLimit_data();
  void laidOutPasteKeepsTheWholeLimit();
};

void WindowPartsTest::virtualKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("vk");
  QTest::addColumn<QString>("keypadCharacter");
  // Held as int because the modifiers column is int; the test turns it back into Qt's flag type.
  const int kp = Qt::KeypadModifier;
  // An empty typed means that the key gives no keypad character, and a vk of 0 that it maps to no
  // key code.
  struct Row {
    const char* name;
    int key, modifiers, vk;
    const char* typed;
  };
  const Row rows[] = {
      // The keypad with NumLock on.
      {"keypad 0", Qt::Key_0, kp, 96, "0"},
      {"keypad 9", Qt::Key_9, kp, 105, "9"},
      {"keypad *", Qt::Key_Asterisk, kp, 106, ""},
      {"keypad +", Qt::Key_Plus, kp, 107, ""},
      {"keypad -", Qt::Key_Minus, kp, 109, ""},
      {"keypad /", Qt::Key_Slash, kp, 111, ""},
      {"keypad .", Qt::Key_Period, kp, 110, "."},
      {"keypad , (layouts with a decimal comma)", Qt::Key_Comma, kp, 110, "."},
      {"keypad Enter", Qt::Key_Enter, kp, 13, ""},
      // The keypad's decimal key with NumLock off (its digits: below).
      {"keypad . NumLock off", Qt::Key_Delete, kp, 110, "."},
      {"keypad + with Ctrl", Qt::Key_Plus, kp | Qt::ControlModifier, 107, ""},
      // The grey keys and the main keyboard.
      {"Insert", Qt::Key_Insert, 0, 45, ""},
      {"End", Qt::Key_End, 0, 35, ""},
      {"Home", Qt::Key_Home, 0, 36, ""},
      {"Left", Qt::Key_Left, 0, 37, ""},
      {"Up", Qt::Key_Up, 0, 38, ""},
      {"Right", Qt::Key_Right, 0, 39, ""},
      {"Down", Qt::Key_Down, 0, 40, ""},
      {"Delete", Qt::Key_Delete, 0, 46, ""},
      {"Return", Qt::Key_Return, 0, 13, ""},
      {"Escape", Qt::Key_Escape, 0, 27, ""},
      {"Backspace", Qt::Key_Backspace, 0, 8, ""},
      {"Tab", Qt::Key_Tab, 0, 9, ""},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 9, ""},
      {"Space", Qt::Key_Space, 0, 32, ""},
      {"Shift", Qt::Key_Shift, Qt::ShiftModifier, 16, ""},
      {"Ctrl", Qt::Key_Control, Qt::ControlModifier, 17, ""},
      {"Alt", Qt::Key_Alt, Qt::AltModifier, 18, ""},
      {"NumLock", Qt::Key_NumLock, 0, 144, ""},
      {"main 0", Qt::Key_0, 0, 48, ""},
      {"main 9", Qt::Key_9, 0, 57, ""},
      {"A", Qt::Key_A, 0, 65, ""},
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, 67, ""},
      {"Z", Qt::Key_Z, 0, 90, ""},
      {"F1", Qt::Key_F1, 0, 112, ""},
      {"F5", Qt::Key_F5, 0, 116, ""},
      {"F12", Qt::Key_F12, 0, 123, ""},
      {"main-keyboard period", Qt::Key_Period, 0, 0, ""},
      {"main-keyboard plus", Qt::Key_Plus, 0, 0, ""},
  };
  for (const Row& r : rows)
    QTest::newRow(r.name) << r.key << r.modifiers << r.vk << QString::fromLatin1(r.typed);
  // The keypad with NumLock off sends the grey keys' events, keypad 0 to 9
  // in this order: still the digits' key codes (96 on) and characters.
  const Qt::Key numLockOff[] = {Qt::Key_Insert, Qt::Key_End,   Qt::Key_Down,  Qt::Key_PageDown,
                                Qt::Key_Left,   Qt::Key_Clear, Qt::Key_Right, Qt::Key_Home,
                                Qt::Key_Up,     Qt::Key_PageUp};
  // The array index is the digit: index 5 is Key_Clear, which gives code 96 + 5 = 101 and the
  // character "5". Reordering the array would pair keys with the wrong digits.
  for (int digit = 0; digit < 10; ++digit) {
    QTest::addRow("keypad %d NumLock off", digit)
        << int(numLockOff[digit]) << kp << 96 + digit << QString::number(digit);
  }
}

void WindowPartsTest::virtualKeys() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(int, vk);
  QFETCH(QString, keypadCharacter);
  const auto mods = Qt::KeyboardModifiers(modifiers);
  QCOMPARE(int(WindowsVirtualKey(Qt::Key(key), mods)), vk);
  // The decimal character is passed in as '.', which is why the keypad comma row also expects "."
  // and not the key's own comma.
  QCOMPARE(KeypadCharacter(Qt::Key(key), mods, '.'), keypadCharacter);
}

void WindowPartsTest::exceptionBoxText_data() {
  QTest::addColumn<QByteArray>("message");
  QTest::addColumn<QString>("shown");
  // The expected text depends on the message's last character: a full stop is added after a
  // letter, a digit or a double-byte character. The rows "a-" and "a/" sit on either side of '.'
  // in ASCII (45, 46, 47) and fix the boundary: the first stays as it is, the second becomes
  // "a/.".
  QTest::newRow("double-byte last")
      << QByteArray("0 による浮動小数点数除算") << QStringLiteral("0 による浮動小数点数除算.");
  QTest::newRow("letter") << QByteArray("Invalid value") << QStringLiteral("Invalid value.");
  QTest::newRow("digit") << QByteArray("code 7") << QStringLiteral("code 7.");
  QTest::newRow("slash, just above") << QByteArray("a/") << QStringLiteral("a/.");
  QTest::newRow("full stop") << QByteArray("Done.") << QStringLiteral("Done.");
  QTest::newRow("Japanese full stop") << QByteArray("読めなかった部分は /tmp/x に残しました。")
                                      << QStringLiteral("読めなかった部分は /tmp/x に残しました。");
  QTest::newRow("closing parenthesis") << QByteArray("Bad (7)") << QStringLiteral("Bad (7)");
  QTest::newRow("minus, just below") << QByteArray("a-") << QStringLiteral("a-");
  QTest::newRow("exclamation") << QByteArray("Stop!") << QStringLiteral("Stop!");
  QTest::newRow("space") << QByteArray("trailing ") << QStringLiteral("trailing ");
  QTest::newRow("line feed") << QByteArray("two\n") << QStringLiteral("two\n");
  // An empty message has no last character to examine and must stay empty, without a lone full
  // stop.
  QTest::newRow("empty") << QByteArray("") << QString();
  QTest::newRow("single multi-byte character") << QByteArray("€") << QStringLiteral("€.");
  QTest::newRow("four-byte character") << QByteArray("x😀") << QStringLiteral("x😀.");
}

void WindowPartsTest::exceptionBoxText() {
  QFETCH(QByteArray, message);
  QFETCH(QString, shown);
  // The view takes its length from the byte array, so it covers exactly the message's UTF-8 bytes.
  QCOMPARE(ExceptionBoxText(std::string_view(message.constData(), message.size())), shown);
}

void WindowPartsTest::pendingPasteReadsLikeTheBox_data() {
  QTest::addColumn<QString>("pasted");
  QTest::newRow("plain number") << QStringLiteral("12,345.5");
  QTest::newRow("LF") << QStringLiteral("1\n2");
  QTest::newRow("CR LF") << QStringLiteral("1\r\n2\r\n");
  QTest::newRow("lone CR") << QStringLiteral("1\r2");
  QTest::newRow("CR CR LF") << QStringLiteral("1\r\r\n2");
  QTest::newRow("paragraph and line separators") << QStringLiteral("1\u20292\u20283");
  QTest::newRow("no-break space") << QStringLiteral("\u00a012");
  // The explicit length of 6 code units (1, 2, NUL, space, 3, 4) is needed because a conversion
  // that looks for the terminator would stop after "12".
  QTest::newRow("NUL inside") << QString::fromUtf16(u"12\u0000 34", 6);
  QTest::newRow("tab and full-width digits") << QStringLiteral("\t１２");
  QTest::newRow("outside the BMP") << QStringLiteral("😀 12 𠀋");
  QTest::newRow("replacement characters") << QStringLiteral("\ufffd\ufffd7");
}

// The Paste command reads a pasted text without laying it out in the box; it
// must read exactly what the box would read back had it been inserted.
void WindowPartsTest::pendingPasteReadsLikeTheBox() {
  QFETCH(QString, pasted);
  QPlainTextEdit box;
  box.insertPlainText(pasted);
  // The box reads its line breaks back as a single LF, while the display text uses CR LF, so the
  // reference is converted before it becomes UTF-8.
  const std::string fromBox =
      box.toPlainText().replace(u'\n', QStringLiteral("\r\n")).toStdString();
  // Compared as byte arrays built from the strings' full lengths, so an embedded NUL does not cut
  // the comparison short.
  QCOMPARE(QByteArray::fromStdString(DisplayTextOf(pasted)), QByteArray::fromStdString(fromBox));
}

void WindowPartsTest::pasteLimitKeepsSurrogatePairs() {
  const QString pair = QStringLiteral("😀");  // two UTF-16 code units
  // The text has three code units, and a cut at 2 would fall between the halves of the pair, so
  // the result is one unit shorter than the limit. At 3 the pair fits whole.
  QCOMPARE(LeftWithoutSplitting(QStringLiteral("a") + pair, 2), QStringLiteral("a"));
  QCOMPARE(LeftWithoutSplitting(QStringLiteral("a") + pair, 3), QStringLiteral("a") + pair);
  QCOMPARE(LeftWithoutSplitting(QStringLiteral("abc"), 2), QStringLiteral("ab"));
  // A limit beyond the end returns the text unchanged.
  QCOMPARE(LeftWithoutSplitting(QStringLiteral("abc"), 5), QStringLiteral("abc"));
}

void WindowPartsTest::laidOutPasteKeepsTheWholeLimit_data() {
  QTest::addColumn<QString>("character");
  QTest::newRow("one byte") << QStringLiteral("7");
  QTest::newRow("three bytes, one code unit") << QStringLiteral("あ");
  QTest::newRow("four bytes, two code units") << QStringLiteral("😀");
}

// A pasted text waits as UTF-8 and only the part the box keeps is converted
// when it is laid out: that part must hold the box's whole limit for the
// widest characters, three bytes to a code unit.
void WindowPartsTest::laidOutPasteKeepsTheWholeLimit() {
  QFETCH(QString, character);
  // The limit counts UTF-16 code units, as QString::size() does, not bytes or visible characters.
  const qsizetype limit = DisplayMemo::kMaxPastedCharacters;
  // The division keeps whole characters only: a two-unit character is repeated limit / 2 times,
  // and with an odd limit the last unit would stay unused.
  const QString kept = character.repeated(limit / character.size());
  // Ten more characters push the clipboard past the limit, so the box has something to cut off.
  QGuiApplication::clipboard()->setText(kept + character.repeated(10));
  DisplayMemo memo;
  memo.FetchClipboardText();
  memo.PasteClipboardText();
  // Paste may leave the text pending, so the commit has to come before the box's contents are
  // read.
  memo.CommitPendingPaste();
  QCOMPARE(memo.toPlainText().size(), kept.size());
  // A plain check keeps a failure from printing two very long texts; the size comparison before it
  // already reports the lengths.
  QVERIFY(memo.toPlainText() == kept);
}

// Supplies the application object that the widgets and the clipboard need before any test runs.
QTEST_MAIN(WindowPartsTest)
#include "WindowPartsTest.moc"
