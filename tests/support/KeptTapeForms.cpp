/*
 * Puts windows on a temporary state folder, so that a test can close one form and see what the
 * next one restores. Begin must run first, since the folder and the box catcher exist only until
 * End. StartForm is the shared path: KeepRun types into its form, RowsAtNextStart reads its panel,
 * and both destroy the form when they return.
 */
#include "KeptTapeForms.h"

#include <QAbstractItemModel>
#include <QTest>

#include "ActiveForm.h"
#include "WindowScript.h"

namespace zumivo::testing {

void KeptTapeForms::Begin() {
  state_ = std::make_unique<QTemporaryDir>();
  boxes = std::make_unique<ModalBoxCatcher>();
}

void KeptTapeForms::End() {
  boxes.reset();
  state_.reset();
}

QString KeptTapeForms::Folder() const {
  return FilePath(QStringLiteral("zumivo"));
}

QString KeptTapeForms::FilePath(const QString& name) const {
  return state_->filePath(name);
}

// With restored false the form may come back while its earlier tape is still being read.
std::unique_ptr<TForm1> KeptTapeForms::StartForm(bool restored,
                                                 const KeptTapeOptions& options) const {
  auto form = NewActiveForm();
  if (!form) return nullptr;
  form->KeepTape(Folder(), options);
  if (restored && !QTest::qWaitFor([&] { return form->IsTapeRestored(); })) return nullptr;
  form->Memo1->setFocus();
  return form;
}

// QVERIFY in Type leaves only Type, so a window that never became active is noticed here, through
// currentTestFailed. An earlier failure in the same test function gives false too.
bool KeptTapeForms::KeepRun(const char* keys) const {
  auto form = StartForm();
  if (!form) return false;
  Type(*form, keys);
  return !QTest::currentTestFailed();
}

QStringList KeptTapeForms::RowsAtNextStart() const {
  const auto form = StartForm();
  if (!form) return {QStringLiteral("(the next start did not show its window)")};
  return Rows(*form);
}

void KeptTapeForms::Type(TForm1& form, const char* keys) {
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  form.Memo1->setFocus();
  TypeInto(form, keys);
}

QStringList KeptTapeForms::Rows(const TForm1& form) const {
  QStringList rows;
  const QAbstractItemModel* model = form.TapeList1->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QString amount = model->index(row, 0).data().toString();
    const QString mark = model->index(row, 1).data().toString();
    const bool runDivider =
        amount.startsWith(QStringLiteral("── ")) && !amount.contains(QStringLiteral(".txt"));
    if (runDivider && dividers_ == RunDividers::Alike)
      rows << QStringLiteral("──");
    else
      rows << amount + (mark.isEmpty() ? QString() : "  " + mark);
  }
  return rows;
}

}  // namespace zumivo::testing
