#include "ExceptionBox.h"

#include <QGuiApplication>
#include <QMessageBox>

#include "JapaneseFont.h"
#include "ModalBox.h"

namespace zumivo {

QString ExceptionBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty()) {
    // Back over UTF-8 continuation bytes to the last character's first byte.
    std::size_t last = text.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
    // The program's own Japanese sentences end in their own full stop.
    if (static_cast<unsigned char>(text[last]) > '.' && !text.ends_with("。")) text += '.';
  }
  return QString::fromStdString(text);
}

void ShowException(QWidget* parent, const std::exception& failure) {
  QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                  ExceptionBoxText(failure.what()), QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("exceptionBox"));
  // A box is a window of its own and does not take the form's font; in the
  // application's font the digits of a message would come from another face
  // than its Japanese text.
  box.setFont(FormFont(12));
  box.setTextFormat(Qt::PlainText);
  RunModal(box);
}

}  // namespace zumivo
