// Where each window test starts: the program's own start-up steps
// (ui/Startup.h, as the entry function runs them), and a new main form, shown and active, with the
// keyboard in its display, as the user finds it at start.
#pragma once

#include <QApplication>
#include <QTest>
#include <memory>

#include "Startup.h"
#include "Unit1.h"

// Returns the separators the program would give its main form.
inline zumivo::Separators StartUpAsTheProgramDoes() {
  return zumivo::SetUpApplication();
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
