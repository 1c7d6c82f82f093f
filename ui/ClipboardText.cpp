#include "ClipboardText.h"

#include <xcb/xcb.h>

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>
#include <cstdlib>

#include "ClipboardErrors.h"
#include "ClipboardOwners.h"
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

bool OnWayland() {
  return QGuiApplication::platformName().startsWith(u"wayland");
}

// An owner that quits leaves an empty clipboard (on X11 the server drops
// the selection; on Wayland the compositor withdraws the offer, unless it
// keeps a copy of its own).  An owner that empties the clipboard on purpose
// looks the same to the program and is reported alike.
ClipboardOwners owners;

// Who holds the clipboard on X11, asked on Qt's connection: the owner's
// window only, no transfer (asking for the text's types would be one).
bool X11ClipboardHasOwner() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return false;
  xcb_connection_t* connection = x11->connection();
  static const xcb_atom_t clipboardAtom = [&] {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
  }();
  xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, clipboardAtom), nullptr);
  const bool owned = reply != nullptr && reply->owner != XCB_NONE;
  std::free(reply);
  return owned;
}

// Asks who holds the clipboard now.  On Wayland the offer's types come
// with the change; on X11 asking them would be a transfer of its own, so
// only the owner is asked.
ClipboardOwners::Holder Holder() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard->ownsClipboard()) return ClipboardOwners::Holder::Us;
  bool held = false;
  if (OnWayland()) {
    const QMimeData* data = clipboard->mimeData();
    held = data != nullptr && !data->formats().isEmpty();
  } else {
    held = X11ClipboardHasOwner();
  }
  return held ? ClipboardOwners::Holder::Other : ClipboardOwners::Holder::Nobody;
}

void NoteClipboardChange() {
  owners.Changed(Holder());
}

bool WatchesClipboard() {
  const QString platform = QGuiApplication::platformName();
  return platform == u"xcb" || platform.startsWith(u"wayland");
}

}  // namespace

std::string_view PastedText::Bytes() const {
  if (const auto* text = std::get_if<std::string>(&bytes_)) return *text;
  const auto& array = std::get<QByteArray>(bytes_);
  return {array.constData(), std::size_t(array.size())};
}

void WatchClipboard() {
  if (!WatchesClipboard()) return;
  NoteClipboardChange();
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, qApp,
                   [](QClipboard::Mode mode) {
                     if (mode == QClipboard::Clipboard) NoteClipboardChange();
                   });
}

std::optional<PastedText> ReadClipboardText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Our own copy is served by Qt's connection, which cannot answer while
  // this one waits: it is read from Qt directly.
  if (QGuiApplication::platformName() == u"xcb" && !clipboard->ownsClipboard()) {
    BusyCursor busy;
    ClipboardRead read =
        ReadX11Clipboard(nullptr, kClipboardNoProgress, kMaxClipboardBytes, [&] { busy.Show(); });
    switch (read.outcome) {
      case ClipboardRead::Outcome::Text: return PastedText(std::move(read.text));
      case ClipboardRead::Outcome::NoText:
        if (owners.OthersTextWithdrawn()) throw EClipboardUnreadable();
        return std::nullopt;
      case ClipboardRead::Outcome::Failed: throw EClipboardUnreadable();
      case ClipboardRead::Outcome::TooLong: throw EClipboardTooLong();
    }
  }
  const bool others = !clipboard->ownsClipboard();
  const QMimeData* data = clipboard->mimeData();
  if (!data || !data->hasText()) {
    if (others && owners.OthersTextWithdrawn()) throw EClipboardUnreadable();
    return std::nullopt;
  }
  QByteArray bytes = data->data(QStringLiteral("text/plain;charset=utf-8"));
  if (bytes.isEmpty()) bytes = data->text().toUtf8();
  if (bytes.isEmpty() && OnWayland() && others) throw EClipboardUnreadable();
  // Qt has read the whole offer by now: the limit still holds, so that a
  // paste means the same on every display server.
  if (std::size_t(bytes.size()) > kMaxClipboardBytes) throw EClipboardTooLong();
  return PastedText(std::move(bytes));
}

}  // namespace zumivo
