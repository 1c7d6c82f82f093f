// Reads the X11 CLIPBOARD selection's text on a connection of our own, with
// plain xcb, so that a transfer that fails is told apart from a clipboard
// without text, and the text arrives as UTF-8 bytes with no copy in between.
//
// Qt's own reader waits 5 s per request and gives empty data both for an
// owner that does not answer (or dies, or breaks off an incremental
// transfer) and for an empty clipboard: a failed paste would then clear the
// total.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "ClipboardRead.h"

namespace zumivo {

// Asks for UTF8_STRING, then STRING (Latin-1), then TEXT, and reads the
// answer, incremental transfers included.  Gives up when the owner sends
// nothing for noProgress, and at once when it loses the selection (it died
// or another program took it over).  largeTransfer is called once, before
// reading, when the text will exceed one megabyte.  A text of more than
// maxBytes is TooLong: refused when its announced size exceeds it (the size
// of the whole property, or the size an incremental transfer announces),
// else when that many bytes have come.
ClipboardRead ReadX11Clipboard(const char* display, std::chrono::milliseconds noProgress,
                               std::size_t maxBytes, const std::function<void()>& largeTransfer);

}  // namespace zumivo
