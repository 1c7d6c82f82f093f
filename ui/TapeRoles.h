// What the tape's models tell the panel, the screen reader's view of it and
// the window, beyond each cell's text: the same for the live tape and for
// the earlier runs, so that the panel reads both alike through the model
// that joins them.
#pragma once

#include <QModelIndex>
#include <QString>
#include <string_view>

#include "TapeLineText.h"

namespace zumivo::tape {

// The columns of both models.
enum Column { AmountColumn, MarkColumn, NoteColumn, ColumnCount };

enum Role {
  // bool: the amount was changed by a correction.
  CorrectedRole = Qt::UserRole + 1,
  // QString: a corrected line's amount as first keyed, as the display shows it.
  OriginalAmountRole,
  // bool: the row is the divider that heads an earlier run.
  DividerRole,
};

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A line's tooltip: the whole note (the panel may have cut it short), and
// for a corrected line the amount first keyed.  Empty when neither.
inline QString ToolTip(const QString& note, const QString& originalShown) {
  QString tip = note;
  if (!originalShown.isNull()) {
    if (!tip.isEmpty()) tip += u'\n';
    tip += FromUtf8(CorrectedFromText(originalShown.toStdString()));
  }
  return tip;
}

}  // namespace zumivo::tape
