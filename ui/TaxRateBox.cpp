/*
 * Lets the user try again within one dialog: the constructor connects OK to accept(), which either
 * keeps the number for Rate() and closes, or shows the reason and selects the text for retyping.
 */
#include "TaxRateBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <variant>

#include "KeypadTyping.h"
#include "TaxRate.h"

namespace zumivo {

TaxRateBox::TaxRateBox(const QString& rate, char decimal, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TaxRateBox"));
  // Titled as the program's other boxes are, by the window it belongs to.
  setWindowTitle(parent ? parent->windowTitle() : QStringLiteral("税率"));
  rate_ = new QLineEdit(rate, this);
  rate_->setObjectName(QStringLiteral("Rate"));
  rate_->setAccessibleName(QStringLiteral("税率 (%)"));
  rate_->selectAll();
  TypeKeypadDigits(rate_, decimal);
  refusal_ = new QLabel(this);
  refusal_->setObjectName(QStringLiteral("Refusal"));
  refusal_->setWordWrap(true);
  refusal_->hide();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TaxRateBox::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TaxRateBox::reject);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("税率 (%):"), rate_);
  form->addRow(refusal_);
  form->addRow(buttons);
  rate_->setFocus();
}

void TaxRateBox::accept() {
  const auto read = ReadTaxRate(rate_->text().toStdString());
  // ReadTaxRate gives either a double or the reason as UTF-8 text; returning here without
  // QDialog::accept() keeps the box open and value_ unchanged.
  if (const auto* why = std::get_if<std::string_view>(&read)) {
    refusal_->setText(QString::fromUtf8(why->data(), static_cast<qsizetype>(why->size())));
    refusal_->show();
    rate_->setFocus();
    rate_->selectAll();
    return;
  }
  // Stored before the base call ends the modal run, so Rate() is ready once the caller sees
  // Accepted.
  value_ = std::get<double>(read);
  QDialog::accept();
}

}  // namespace zumivo
