#include "ClipboardText.h"

#include <xcb/xcb.h>

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>

#include "ClipboardErrors.h"
#include "X11Clipboard.h"

namespace zumivo {
namespace {

// The busy cursor must reach the server now: the event loop, which would
// send it, does not run until the paste is done.
class BusyCursor {
 public:
  void Show() {
    if (shown_) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
      xcb_flush(x11->connection());
    shown_ = true;
  }
  ~BusyCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }

 private:
  bool shown_ = false;
};

}  // namespace

std::optional<std::string> ReadClipboardText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Our own copy is served by Qt's connection, which cannot answer while
  // this one waits: it is read from Qt directly.
  if (QGuiApplication::platformName() == u"xcb" && !clipboard->ownsClipboard()) {
    BusyCursor busy;
    X11ClipboardRead read = ReadX11Clipboard(nullptr, kClipboardNoProgress, [&] { busy.Show(); });
    switch (read.outcome) {
      case X11ClipboardRead::Outcome::Text: return std::move(read.text);
      case X11ClipboardRead::Outcome::NoText: return std::nullopt;
      case X11ClipboardRead::Outcome::Failed: throw EClipboardUnreadable();
    }
  }
  const QMimeData* data = clipboard->mimeData();
  if (!data || !data->hasText()) return std::nullopt;
  QByteArray bytes = data->data(QStringLiteral("text/plain;charset=utf-8"));
  if (bytes.isEmpty()) bytes = data->text().toUtf8();
  if (bytes.isEmpty() && QGuiApplication::platformName().startsWith(u"wayland") &&
      !clipboard->ownsClipboard()) {
    throw EClipboardUnreadable();
  }
  return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace zumivo
