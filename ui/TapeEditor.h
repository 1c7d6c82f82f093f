// The window's commands on the tape's lines: 訂正... (correct a keyed
// amount, and its note), 削除 (delete a keyed + or - line), メモ... (a
// line's note), テープをクリア, and 元に戻す / やり直し over all of them.
// The calculator does the work; this asks the user and keeps the undo stack.
#pragma once

#include <QObject>
#include <QUndoStack>
#include <functional>

#include "Calculator.h"

class QAction;
class QWidget;

namespace zumivo {

class TapeModel;
class TapePanel;

class TapeEditor final : public QObject {
  Q_OBJECT

 public:
  TapeEditor(Calculator& calculator, TapePanel& panel, QWidget& window);

  QAction* Correct1;  // 訂正...
  QAction* Delete1;   // 削除
  QAction* Note1;     // メモ...
  QAction* Undo1;     // 元に戻す
  QAction* Redo1;     // やり直し

  // Opens the correction box for the line; on a result line, a box that
  // says why it cannot be corrected.
  void Correct(int row);
  void Delete(int row);
  void EditNote(int row);
  // Empties the tape, undoably; clearMore and restoreMore clear and bring
  // back what the window shows beside it (the earlier runs).
  void ClearTape(std::function<void()> clearMore = {}, std::function<void()> restoreMore = {});

  // The edits, as the boxes hand them over.
  void CorrectTo(int row, double amount, const QString& note);
  void SetNote(int row, const QString& note);

  QUndoStack& Stack() { return stack_; }

 private:
  void UpdateActions();
  void Refuse(TapeEditRefusal why);

  Calculator& calculator_;
  TapePanel& panel_;
  QWidget& window_;
  QUndoStack stack_;
};

}  // namespace zumivo
