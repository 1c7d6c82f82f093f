#include "TapeEditor.h"

#include <QAction>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QUndoCommand>
#include <functional>
#include <memory>
#include <utility>

#include "CorrectionBox.h"
#include "KeypadTyping.h"
#include "ModalBox.h"
#include "TapeModel.h"
#include "TapePanel.h"

namespace zumivo {
namespace {

std::string Utf8(const QString& text) {
  return text.toStdString();
}

QString NoteOf(const Tape& tape, std::size_t line) {
  const std::string_view note = tape.Note(line);
  return QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size()));
}

// A line's keyed amount changed, and its note with it.
class CorrectCommand final : public QUndoCommand {
 public:
  CorrectCommand(Calculator& calculator, std::size_t line, double amount, const QString& note)
      : QUndoCommand(QStringLiteral("訂正")),
        calculator_(calculator),
        line_(line),
        amount_(amount),
        note_(note),
        oldAmount_(calculator.GetTape()[line].amount),
        oldNote_(NoteOf(calculator.GetTape(), line)) {}
  void redo() override { Apply(amount_, note_); }
  void undo() override { Apply(oldAmount_, oldNote_); }

 private:
  // A line the calculator no longer lets correct (nothing on the stack
  // should lead there) leaves the tape as it is, and the command goes from
  // the stack rather than undo what it never did.
  void Apply(double amount, const QString& note) {
    if (calculator_.CorrectLine(line_, amount) != TapeEditRefusal::None) {
      setObsolete(true);
      return;
    }
    calculator_.GetTape().SetNote(line_, Utf8(note));
  }

  Calculator& calculator_;
  std::size_t line_;
  double amount_;
  QString note_;
  double oldAmount_;
  QString oldNote_;
};

// A keyed + or - line deleted: its amount and key as if never keyed.
class DeleteCommand final : public QUndoCommand {
 public:
  DeleteCommand(Calculator& calculator, std::size_t line)
      : QUndoCommand(QStringLiteral("削除")), calculator_(calculator), line_(line) {
    if (const TapeLineExtra* extra = calculator.GetTape().Extra(line)) extra_ = *extra;
  }
  void redo() override {
    // Refused, there is nothing to bring back: the command goes.
    if (calculator_.DeleteLine(line_, &deleted_) != TapeEditRefusal::None) setObsolete(true);
  }
  void undo() override {
    calculator_.UndeleteLine(deleted_);
    Tape& tape = calculator_.GetTape();
    if (extra_.corrected) tape.SetCorrected(line_, true, extra_.originalAmount);
    tape.SetNote(line_, extra_.note);
  }

 private:
  Calculator& calculator_;
  std::size_t line_;
  TapeLineExtra extra_;
  DeletedStep deleted_;
};

class NoteCommand final : public QUndoCommand {
 public:
  NoteCommand(Tape& tape, std::size_t line, const QString& note)
      : QUndoCommand(QStringLiteral("メモ")),
        tape_(tape),
        line_(line),
        note_(note),
        oldNote_(NoteOf(tape, line)) {}
  void redo() override { tape_.SetNote(line_, Utf8(note_)); }
  void undo() override { tape_.SetNote(line_, Utf8(oldNote_)); }

 private:
  Tape& tape_;
  std::size_t line_;
  QString note_;
  QString oldNote_;
};

// The cleared lines come back in front of any keyed since.
class ClearCommand final : public QUndoCommand {
 public:
  ClearCommand(Calculator& calculator, std::function<void()> clearMore,
               std::function<void()> restoreMore)
      : QUndoCommand(QStringLiteral("テープをクリア")),
        calculator_(calculator),
        clearMore_(std::move(clearMore)),
        restoreMore_(std::move(restoreMore)) {}
  void redo() override {
    if (clearMore_) clearMore_();
    cleared_ = calculator_.ClearTape();
  }
  void undo() override {
    if (restoreMore_) restoreMore_();
    calculator_.RestoreClearedTape(std::move(cleared_));
  }

 private:
  Calculator& calculator_;
  std::function<void()> clearMore_, restoreMore_;
  Calculator::ClearedTape cleared_;
};

QString RefusalText(TapeEditRefusal why) {
  switch (why) {
    case TapeEditRefusal::NotKeyed:
      return QStringLiteral(
          "この行は計算の結果です。訂正できるのはキーで入力した金額と貼り付けた数の行だけです。"
          "前の行を訂正すれば、この行もそれに従います。");
    case TapeEditRefusal::NotDeletable:
      return QStringLiteral("削除できるのはキーで入力した金額の + と - の行だけです。");
    default: return QStringLiteral("この行は訂正できません。");
  }
}

}  // namespace

TapeEditor::TapeEditor(Calculator& calculator, TapePanel& panel, QWidget& window)
    : QObject(&window), calculator_(calculator), panel_(panel), window_(window) {
  // F2 and Delete are the panel's own keys (TapePanel), shown beside the
  // items after a tab: as shortcuts of the window they would take Delete
  // (clear entry) from the display.
  Correct1 = new QAction(QStringLiteral("訂正...\tF2"), this);
  Correct1->setObjectName(QStringLiteral("Correct1"));
  Delete1 = new QAction(QStringLiteral("削除\tDelete"), this);
  Delete1->setObjectName(QStringLiteral("Delete1"));
  Note1 = new QAction(QStringLiteral("メモ..."), this);
  Note1->setObjectName(QStringLiteral("Note1"));
  Undo1 = stack_.createUndoAction(this, QStringLiteral("元に戻す"));
  Undo1->setObjectName(QStringLiteral("Undo1"));
  Redo1 = stack_.createRedoAction(this, QStringLiteral("やり直し"));
  Redo1->setObjectName(QStringLiteral("Redo1"));
  // The captions stay short whatever the command: the menu is narrow.
  connect(&stack_, &QUndoStack::indexChanged, this, [this] {
    Undo1->setText(QStringLiteral("元に戻す"));
    Redo1->setText(QStringLiteral("やり直し"));
  });
  Undo1->setText(QStringLiteral("元に戻す"));
  Redo1->setText(QStringLiteral("やり直し"));
  // The window's shortcuts, in the display too: the display keeps no undo
  // of its own, which would change its text without the calculator reading
  // it.
  Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  Redo1->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

  connect(Correct1, &QAction::triggered, this, [this] { Correct(panel_.CurrentLine()); });
  connect(Delete1, &QAction::triggered, this, [this] { Delete(panel_.CurrentLine()); });
  connect(Note1, &QAction::triggered, this, [this] { EditNote(panel_.CurrentLine()); });
  connect(&panel_, &TapePanel::CorrectAsked, this, &TapeEditor::Correct);
  connect(&panel_, &TapePanel::DeleteAsked, this, &TapeEditor::Delete);
  if (QItemSelectionModel* selection = panel_.selectionModel()) {
    connect(selection, &QItemSelectionModel::selectionChanged, this, &TapeEditor::UpdateActions);
  }
  connect(panel_.model(), &QAbstractItemModel::dataChanged, this, &TapeEditor::UpdateActions);
  connect(panel_.model(), &QAbstractItemModel::modelReset, this, &TapeEditor::UpdateActions);
  UpdateActions();
}

void TapeEditor::UpdateActions() {
  const int row = panel_.CurrentLine();
  const auto line = static_cast<std::size_t>(row);
  Correct1->setEnabled(row >= 0 && calculator_.CanCorrect(line) == TapeEditRefusal::None);
  Delete1->setEnabled(row >= 0 && calculator_.CanDelete(line) == TapeEditRefusal::None);
  Note1->setEnabled(row >= 0);
}

void TapeEditor::Refuse(TapeEditRefusal why) {
  QMessageBox box(QMessageBox::Information, window_.windowTitle(), RefusalText(why),
                  QMessageBox::Ok, &window_);
  box.setObjectName(QStringLiteral("TapeRefusal"));
  RunModal(box);
}

void TapeEditor::Correct(int row) {
  if (row < 0) return;
  const auto line = static_cast<std::size_t>(row);
  if (const TapeEditRefusal why = calculator_.CanCorrect(line); why != TapeEditRefusal::None) {
    Refuse(why);
    return;
  }
  const TapeModel* tape = panel_.LiveTape();
  const bool pasted = calculator_.GetTape()[line].mark == TapeMark::Pasted;
  CorrectionBox box(tape->AmountText(row), tape->NoteText(row), pasted,
                    calculator_.NumberSeparators(), &window_);
  if (RunModal(box) != QDialog::Accepted) return;
  // The field holds the amount as 小数点 shows it: left alone, it stands
  // for the line's own amount, which keeps every bit.
  const double amount =
      box.AmountEdit()->isModified() ? box.Amount() : calculator_.GetTape()[line].amount;
  CorrectTo(row, amount, box.Note());
}

void TapeEditor::CorrectTo(int row, double amount, const QString& note) {
  stack_.push(new CorrectCommand(calculator_, static_cast<std::size_t>(row), amount, note));
}

void TapeEditor::Delete(int row) {
  if (row < 0) return;
  const auto line = static_cast<std::size_t>(row);
  if (const TapeEditRefusal why = calculator_.CanDelete(line); why != TapeEditRefusal::None) {
    Refuse(why);
    return;
  }
  stack_.push(new DeleteCommand(calculator_, line));
}

void TapeEditor::EditNote(int row) {
  if (row < 0) return;
  QInputDialog box(&window_);
  box.setObjectName(QStringLiteral("NoteBox"));
  box.setWindowTitle(window_.windowTitle());
  box.setLabelText(QStringLiteral("メモ:"));
  box.setTextValue(NoteOf(calculator_.GetTape(), static_cast<std::size_t>(row)));
  TypeKeypadDigits(box.findChild<QLineEdit*>(), calculator_.NumberSeparators().Decimal());
  if (RunModal(box) != QDialog::Accepted) return;
  SetNote(row, box.textValue());
}

void TapeEditor::SetNote(int row, const QString& note) {
  stack_.push(new NoteCommand(calculator_.GetTape(), static_cast<std::size_t>(row), note));
}

void TapeEditor::ClearTape(std::function<void()> clearMore, std::function<void()> restoreMore) {
  stack_.push(new ClearCommand(calculator_, std::move(clearMore), std::move(restoreMore)));
}

}  // namespace zumivo
