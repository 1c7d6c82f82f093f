// The box 訂正... opens: the line's amount and note.  The amount is read
// with the program's own reading rule and separators; a text that is no
// number, that overflows, or a negative amount where only a pasted number
// may be one, is refused in the box itself with the reason, and the box
// stays open.
#pragma once

#include <QDialog>
#include <optional>

#include "Separators.h"

class QLabel;
class QLineEdit;

namespace zumivo {

class CorrectionBox final : public QDialog {
  Q_OBJECT

 public:
  CorrectionBox(const QString& amount, const QString& note, bool negativeAllowed,
                const Separators& separators, QWidget* parent = nullptr);

  QLineEdit* AmountEdit() const { return amount_; }
  QLineEdit* NoteEdit() const { return note_; }
  QLabel* Refusal() const { return refusal_; }
  // After the box was accepted: the amount read and the note.
  double Amount() const { return value_; }
  QString Note() const;

  // The amount a text reads as, or why it cannot be one.
  static std::optional<double> Read(const QString& text, bool negativeAllowed,
                                    const Separators& separators, QString* why);

  void accept() override;

 private:
  QLineEdit* amount_;
  QLineEdit* note_;
  QLabel* refusal_;
  bool negativeAllowed_;
  Separators separators_;
  double value_ = 0;
};

}  // namespace zumivo
