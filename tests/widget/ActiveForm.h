// Where each window test starts: the application named as the entry
// function names it, and a new main form, shown and active, with the
// keyboard in its display, as the user finds it at start.
#pragma once

#include <QApplication>
#include <QTest>
#include <memory>

#include "Unit1.h"

inline void NameTheApplication() {
  QApplication::setApplicationName(QStringLiteral("Zumivo"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zumivo"));
}

// Null when the window did not become active.
inline std::unique_ptr<TForm1> NewActiveForm(const zumivo::Separators& separators = {}) {
  auto form = std::make_unique<TForm1>(separators);
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
  form->Memo1->setFocus();
  return form;
}
