/*
 * Builds the form and lets it close with OK only once the amount has been read. The text goes from
 * the amount field through Read, which checks its characters, then its size, then its sign, and
 * gives either a value or a reason. accept stores the value or shows the reason, so Amount() is 0
 * until a reading succeeds. The note is taken as typed.
 */
#include "CorrectionBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "KeypadTyping.h"
#include "MathErrors.h"
#include "ReadNumber.h"
#include "Separators.h"

namespace zumivo {

CorrectionBox::CorrectionBox(const QString& amount, const QString& note, bool negativeAllowed,
                             const Separators& separators, QWidget* parent)
    : QDialog(parent), negativeAllowed_(negativeAllowed), separators_(separators) {
  setObjectName(QStringLiteral("CorrectionBox"));
  // Titled as the program's other boxes are, by the window it belongs to.
  setWindowTitle(parent ? parent->windowTitle() : QStringLiteral("訂正"));
  amount_ = new QLineEdit(amount, this);
  amount_->setObjectName(QStringLiteral("Amount"));
  amount_->selectAll();
  note_ = new QLineEdit(note, this);
  note_->setObjectName(QStringLiteral("Note"));
  for (QLineEdit* edit : {amount_, note_}) TypeKeypadDigits(edit, separators.Decimal());
  refusal_ = new QLabel(this);
  refusal_->setObjectName(QStringLiteral("Refusal"));
  refusal_->setWordWrap(true);
  refusal_->hide();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CorrectionBox::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CorrectionBox::reject);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("金額:"), amount_);
  form->addRow(QStringLiteral("メモ:"), note_);
  form->addRow(refusal_);
  form->addRow(buttons);
  amount_->setFocus();
}

QString CorrectionBox::Note() const {
  return note_->text();
}

// Writes to why only when it returns nothing, so why must point to a string.
std::optional<double> CorrectionBox::Read(const QString& text, bool negativeAllowed,
                                          const Separators& separators, QString* why) {
  const QString trimmed = text.trimmed();
  // A number: digits, the separators, and a sign in front; nothing else.
  const std::string_view thousandsBytes = separators.Thousands();
  // Decoded from UTF-8 so that the scan compares characters: a no-break space is two bytes there
  // but one QChar.
  const QString thousands =
      QString::fromUtf8(thousandsBytes.data(), static_cast<qsizetype>(thousandsBytes.size()));
  // Stays false for an empty text or a lone "-". In "12a" the digits set it, then the "a" resets
  // it and ends the scan; in "1-2" the "-" does, as it is not in front.
  bool digits = false;
  for (qsizetype i = 0; i < trimmed.size(); ++i) {
    const QChar c = trimmed[i];
    // isDigit also accepts digits of other scripts, such as full-width ones; the bound leaves 0 to
    // 9.
    if (c.isDigit() && c.unicode() < 128) {
      digits = true;
    } else if (!(thousands.contains(c) || c == QChar::fromLatin1(separators.Decimal()) ||
                 (i == 0 && c == u'-'))) {
      digits = false;
      break;
    }
  }
  if (!digits) {
    *why = QStringLiteral("「%1」は数ではありません。").arg(trimmed);
    return std::nullopt;
  }
  double value = 0;
  try {
    value = ReadSeparatedNumber(trimmed.toStdString(), separators);
  } catch (const EMathError&) {
    *why = QStringLiteral("数が大きすぎます。");
    return std::nullopt;
  }
  // Covers a reading that ends in infinity instead of throwing.
  if (!std::isfinite(value)) {
    *why = QStringLiteral("数が大きすぎます。");
    return std::nullopt;
  }
  // signbit is also true for negative zero, which a test for value < 0 would let through.
  if (std::signbit(value) && !negativeAllowed) {
    *why = QStringLiteral("負の数にできるのは貼り付けた数 (P) の行だけです。");
    return std::nullopt;
  }
  return value;
}

void CorrectionBox::accept() {
  QString why;
  const std::optional<double> value = Read(amount_->text(), negativeAllowed_, separators_, &why);
  if (!value) {
    refusal_->setText(why);
    refusal_->show();
    amount_->setFocus();
    amount_->selectAll();
    // Returning without QDialog::accept is what keeps the box open.
    return;
  }
  // Stored before the box closes, since whoever waits for that may ask for Amount() at once.
  value_ = *value;
  QDialog::accept();
}

}  // namespace zumivo
