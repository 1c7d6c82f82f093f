/*
 * Words the reasons a tape is not kept, or was partly unreadable, and shows them in a label that
 * starts hidden. NotKeeping and Damaged each fill a string of their own, and Show joins whichever
 * are set, so the two can come in either order without erasing each other. Once shown, the label
 * is not hidden again here.
 */
#include "KeepingNotice.h"

namespace zumivo {

QString NotKeepingText(NotKept why) {
  QString cause;
  switch (why) {
    case NotKept::No: return {};
    case NotKept::CannotOpen: cause = QStringLiteral("テープの記録を開けません"); break;
    case NotKept::Refused:
      cause = QStringLiteral("テープの記録の場所が安全でないので使いません");
      break;
    case NotKept::CannotRead: cause = QStringLiteral("テープの記録を読めません"); break;
    case NotKept::CannotWrite: cause = QStringLiteral("テープの記録に書けなくなりました"); break;
    case NotKept::NewerVersion:
      cause = QStringLiteral("テープの記録は新しい版の Zumivo が書いたものです");
      break;
    case NotKept::AnotherCopy:
      cause = QStringLiteral("ほかに起動している Zumivo がテープを記録しています");
      break;
    case NotKept::OutOfMemory:
      cause = QStringLiteral("テープの記録を読むメモリが足りません");
      break;
  }
  // Each cause is a clause without a stop; this shared tail opens with the one that closes it.
  return cause + QStringLiteral(
                     "。このテープは次の起動に残りません"
                     "（テープを保存... ではすべて保存できます）。");
}

QString DetailsText(const QString& details) {
  return details.endsWith(u'。') ? details : details + QStringLiteral("。");
}

QString DamagedText(const QString& damage, const QString& asidePath) {
  QString why = QStringLiteral("保存されていたテープの一部が読めませんでした（%1）。").arg(damage);
  // The path fills its own literal, so a "%1" inside damage is never taken for its placeholder.
  if (!asidePath.isEmpty())
    why += QStringLiteral("読めなかった部分は %1 に残しました。").arg(asidePath);
  return why;
}

KeepingNotice::KeepingNotice(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("KeepingNotice1"));
  setWordWrap(true);
  setFocusPolicy(Qt::NoFocus);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setMargin(2);
  hide();
}

void KeepingNotice::NotKeeping(NotKept why, const QString& details) {
  if (why == NotKept::No || notKept_ != NotKept::No) return;  // the first cause stands
  notKept_ = why;
  notKeeping_ = NotKeepingText(why);
  if (!details.isEmpty()) notKeeping_ += u'\n' + DetailsText(details);
  Show();
}

void KeepingNotice::Damaged(const QString& why) {
  // Unlike the first cause in NotKeeping, a later call replaces this text.
  damaged_ = why;
  Show();
}

void KeepingNotice::Show() {
  QStringList parts;
  if (!notKeeping_.isEmpty()) parts << notKeeping_;
  if (!damaged_.isEmpty()) parts << damaged_;
  const QString text = parts.join(u'\n');
  setText(text);
  setAccessibleName(text);
  show();
  // Emitted last, so directly connected slots find the new text already set.
  emit Changed();
}

}  // namespace zumivo
