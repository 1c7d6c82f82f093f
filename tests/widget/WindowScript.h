// Key scripts (KeyScript.h) typed into the window: each key as the event a
// keyboard sends for it, to the widget that has the focus; the commands
// through the menu and the Total button.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string_view>
#include <utility>

#include "KeyScript.h"
#include "ModalBoxCatcher.h"
#include "TaxRateBox.h"
#include "Unit1.h"

namespace zumivo::testing {

// The key event for a script key; Qt::Key_unknown for a code no keyboard
// sends as such.
inline std::pair<Qt::Key, Qt::KeyboardModifiers> WindowKeyEvent(ScriptKey k) {
  const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
  switch (k.delivery) {
    case Delivery::Keypad:
      if (IsKeypadDigit(k.vk)) return {Qt::Key(Qt::Key_0 + (k.vk - vk::Numpad0)), keypad};
      switch (k.vk) {
        case vk::Decimal: return {Qt::Key_Period, keypad};
        case vk::Add: return {Qt::Key_Plus, keypad};
        case vk::Subtract: return {Qt::Key_Minus, keypad};
        case vk::Multiply: return {Qt::Key_Asterisk, keypad};
        case vk::Divide: return {Qt::Key_Slash, keypad};
        case vk::Return: return {Qt::Key_Enter, keypad};
        default: break;
      }
      break;
    case Delivery::NumLockOff:
      switch (k.vk) {
        case vk::Numpad0: return {Qt::Key_Insert, keypad};
        case vk::Numpad1: return {Qt::Key_End, keypad};
        case vk::Numpad5: return {Qt::Key_Clear, keypad};
        case vk::Decimal: return {Qt::Key_Delete, keypad};
        default: break;
      }
      break;
    case Delivery::KeypadComma: return {Qt::Key_Comma, keypad};
    case Delivery::Main:
      switch (k.vk) {
        case vk::Return: return {Qt::Key_Return, {}};
        case vk::Delete: return {Qt::Key_Delete, {}};
        case vk::Escape: return {Qt::Key_Escape, {}};
        case vk::Back: return {Qt::Key_Backspace, {}};
        case vk::Tab: return {Qt::Key_Tab, {}};
        case vk::Home: return {Qt::Key_Home, {}};
        case vk::End: return {Qt::Key_End, {}};
        case vk::Left: return {Qt::Key_Left, {}};
        case vk::Right: return {Qt::Key_Right, {}};
        case vk::Up: return {Qt::Key_Up, {}};
        case vk::Down: return {Qt::Key_Down, {}};
        case vk::Control: return {Qt::Key_Control, Qt::ControlModifier};
        case vk::Shift: return {Qt::Key_Shift, Qt::ShiftModifier};
        case vk::Menu: return {Qt::Key_Alt, Qt::AltModifier};
        case vk::LetterA: return {Qt::Key_A, {}};
        case vk::F2: return {Qt::Key_F2, {}};
        case vk::F5: return {Qt::Key_F5, {}};
        case vk::F12: return {Qt::Key_F12, {}};
        default: break;
      }
      break;
    case Delivery::CodeOnly: break;
  }
  return {Qt::Key_unknown, {}};
}

// Types the script; a failed check ends it (QTest::currentTestFailed()).
inline void TypeInto(TForm1& form, std::string_view script) {
  for (const ScriptWord& w : ReadScript(script)) {
    // After a box closes, the window is activated again by the event loop.
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    switch (w.kind) {
      case ScriptWord::Kind::Key: {
        const auto [key, modifiers] = WindowKeyEvent(w.key);
        QVERIFY2(key != Qt::Key_unknown, "a key code no keyboard sends");
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        break;
      }
      case ScriptWord::Kind::Total: QTest::mouseClick(form.Button1, Qt::LeftButton); break;
      case ScriptWord::Kind::Copy: form.Copy1->trigger(); break;
      case ScriptWord::Kind::Paste:
        QGuiApplication::clipboard()->setText(QString::fromStdString(w.clipboard));
        form.Paste1->trigger();
        break;
      case ScriptWord::Kind::Repeat: form.Repeat1->trigger(); break;
      case ScriptWord::Kind::Typed: {
        // Qt's codes for digits and ASCII punctuation are the characters.
        const QString text(QLatin1Char(w.typed));
        QKeyEvent press(QEvent::KeyPress, Qt::Key(w.typed), Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key(w.typed), Qt::NoModifier, text);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
        break;
      }
      case ScriptWord::Kind::NumberRow: form.NumberRow1->trigger(); break;
      case ScriptWord::Kind::Decimals:
        for (QAction* choice : form.DecimalChoices)
          if (choice->data().toInt() == static_cast<int>(w.decimals)) choice->trigger();
        break;
      case ScriptWord::Kind::Command:
        // By the item's shortcut, as the keyboard gives it.
        for (QAction* item : form.Calculate1.commands)
          if (item->data().toInt() == static_cast<int>(w.command)) {
            const QKeyCombination keys = item->shortcut()[0];
            QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
          }
        break;
      case ScriptWord::Kind::Rounding:
        for (QAction* choice : form.Calculate1.roundingChoices)
          if (choice->data().toInt() == static_cast<int>(w.rounding)) choice->trigger();
        break;
      case ScriptWord::Kind::Count: form.Calculate1.itemCount->trigger(); break;
      case ScriptWord::Kind::TaxRate: {
        // The box the item opens, given the text and OK as a user would.
        auto expected = std::make_shared<ExpectedBox>();
        const QString rate = QString::fromStdString(w.clipboard);
        auto* poll = new QTimer(&form);
        QObject::connect(poll, &QTimer::timeout, &form, [poll, rate, expected] {
          auto* box = qobject_cast<TaxRateBox*>(QApplication::activeModalWidget());
          if (!box) return;  // not shown yet
          poll->deleteLater();
          box->RateEdit()->setText(rate);
          box->accept();
        });
        poll->start(0);
        form.Calculate1.taxRate->trigger();
        break;
      }
    }
  }
}

}  // namespace zumivo::testing
