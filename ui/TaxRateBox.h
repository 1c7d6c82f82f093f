// The box 税率... opens: the rate 税込 and 税抜 work with.  The text is read
// as the calculator reads a rate; a text that gives none is refused in the
// box itself with the reason, and the box stays open.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace zumivo {

class TaxRateBox final : public QDialog {
  Q_OBJECT

 public:
  // rate: the field's text at first, the rate as the user sees it.
  TaxRateBox(const QString& rate, char decimal, QWidget* parent = nullptr);

  QLineEdit* RateEdit() const { return rate_; }
  QLabel* Refusal() const { return refusal_; }
  // After the box was accepted: the rate read.
  double Rate() const { return value_; }

  void accept() override;

 private:
  QLineEdit* rate_;
  QLabel* refusal_;
  double value_ = 0;
};

}  // namespace zumivo
