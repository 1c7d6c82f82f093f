// Where each window test starts: the program's own start-up steps
// (ui/Startup.h, as the entry function runs them), and a new main form, shown and active, with the
// keyboard in its display, as the user finds it at start.
#pragma once

#include <QApplication>
#include <QTest>
#include <memory>

#include "Startup.h"
#include "Unit1.h"

inline void StartUpAsTheProgramDoes() {
  zumivo::SetUpApplication();
}

// Null when the window did not become active.
inline std::unique_ptr<TForm1> NewActiveForm() {
  auto form = std::make_unique<TForm1>();
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
  form->Memo1->setFocus();
  return form;
}
