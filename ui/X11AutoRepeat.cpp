/*
 * Turns the flag on with one XKB request over Qt's own X connection and waits for the server's
 * reply.
 */
#include "X11AutoRepeat.h"

#include <QGuiApplication>
#include <cstdlib>

// xcb/xkb.h names a struct field after the C++ keyword.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

namespace zumivo {

void EnableDetectableAutoRepeat() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  // The first flag selects the bit to change, the second gives its new value; the reply is freed
  // unread.
  std::free(xcb_xkb_per_client_flags_reply(
      connection,
      xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
}

}  // namespace zumivo
