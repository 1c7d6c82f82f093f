/*
 * Fetches the clipboard text as an X selection requestor: a Session opens its own connection and
 * an unmapped window, asks the selection's owner to write the text to a property of that window,
 * then reads and deletes the property. The text comes whole or, in an incremental transfer, as a
 * series of pieces, each sent after the previous one was deleted. WaitFor drops the events its
 * caller does not accept, so the requests have to run strictly one after another. Connection and
 * window last for a single read.
 */
#include "X11Clipboard.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zumivo {
namespace {

using Outcome = ClipboardRead::Outcome;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kLargeTransfer = 1u << 20;
// Read a property in pieces of this many bytes, so that a whole property
// and the text read from it are never both held in full.
constexpr std::uint32_t kPieceBytes = 4u << 20;
// How often a wait looks whether the owner still holds the selection.
constexpr std::chrono::milliseconds kOwnerCheck{50};

// xcb hands out replies and events as malloc'ed memory that the caller must release, hence free as
// the deleter.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Own(T* reply) {
  return Reply<T>(reply, &std::free);
}

// Owns the connection and the window. Read sets the limits, the atoms and owner_ before it calls
// WaitFor or ReadProperty, which depend on them.
class Session {
 public:
  explicit Session(const char* display) : connection_(xcb_connect(display, &screenNumber_)) {}
  ~Session() {
    // window_ is still 0 when Open gave up before creating it. The disconnect is needed even then,
    // as xcb_connect returns an object to release also when connecting failed.
    if (window_ != 0) xcb_destroy_window(connection_, window_);
    xcb_disconnect(connection_);
  }

  ClipboardRead Read(std::chrono::milliseconds noProgress, std::size_t maxBytes,
                     const std::function<void()>& largeTransfer);

 private:
  bool Open();
  xcb_atom_t Atom(const char* name);
  xcb_window_t Owner();
  // Waits for the event accepted says yes to; false when the owner sent
  // nothing for noProgress_ or lost the selection, or the connection broke.
  bool WaitFor(const std::function<bool(xcb_generic_event_t*)>& accepted);
  // TooLong leaves the property in place; Failed means that no reply came.
  enum class Piece { Read, TooLong, Failed };
  Piece ReadProperty(std::string& out, bool& incremental, std::uint32_t& announced,
                     xcb_atom_t& type);

  xcb_connection_t* connection_;
  int screenNumber_ = 0;
  xcb_window_t window_ = 0;
  // The owner when the read began; WaitFor compares the current one with it.
  xcb_window_t owner_ = XCB_NONE;
  xcb_atom_t clipboard_ = XCB_NONE, utf8_ = XCB_NONE, text_ = XCB_NONE, incr_ = XCB_NONE,
             property_ = XCB_NONE;
  std::chrono::milliseconds noProgress_{0};
  std::size_t maxBytes_ = 0;
};

bool Session::Open() {
  if (xcb_connection_has_error(connection_)) return false;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  for (int i = 0; i < screenNumber_ && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) return false;
  const xcb_screen_t* screen = screens.data;
  window_ = xcb_generate_id(connection_);
  // Without this mask the server would not report new property values, and an incremental transfer
  // would stall at its first piece. The selection's answer needs no mask.
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);
  clipboard_ = Atom("CLIPBOARD");
  utf8_ = Atom("UTF8_STRING");
  text_ = Atom("TEXT");
  incr_ = Atom("INCR");
  property_ = Atom("ZUMIVO_PASTE");
  return !xcb_connection_has_error(connection_);
}

xcb_atom_t Session::Atom(const char* name) {
  auto reply = Own(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : XCB_NONE;
}

xcb_window_t Session::Owner() {
  auto reply = Own(xcb_get_selection_owner_reply(
      connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
  return reply ? reply->owner : XCB_NONE;
}

// The deadline is set once per call and unaccepted events do not extend it, but each piece of an
// incremental transfer gets a new call and so the full time again.
bool Session::WaitFor(const std::function<bool(xcb_generic_event_t*)>& accepted) {
  xcb_flush(connection_);
  Clock::time_point giveUp = Clock::now() + noProgress_;
  for (;;) {
    // Empties xcb's queue before polling: events read along with an earlier reply, such as
    // Owner's, no longer make the socket readable.
    while (auto event = Own(xcb_poll_for_event(connection_))) {
      if (accepted(event.get())) return true;
    }
    if (xcb_connection_has_error(connection_)) return false;
    const auto now = Clock::now();
    if (now >= giveUp) return false;
    pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
    const auto slice = std::min<Clock::duration>(giveUp - now, kOwnerCheck);
    // Rounded up, since a remainder of 0.3 ms cut to 0 would make poll return at once and the loop
    // spin until the deadline. The owner is asked for only when the slice passed in silence.
    if (poll(&fd, 1, int(std::chrono::ceil<std::chrono::milliseconds>(slice).count())) == 0 &&
        Owner() != owner_) {
      return false;  // the owner died, or another program took the clipboard
    }
  }
}

// Reads the property in pieces and deletes it, which also tells the owner of
// an incremental transfer to send the next piece.  A property that would
// take the text past maxBytes_ is left unread.
Session::Piece Session::ReadProperty(std::string& out, bool& incremental, std::uint32_t& announced,
                                     xcb_atom_t& type) {
  incremental = false;
  // The protocol counts offset and length in units of 4 bytes. A property of 10 MB is read at 0, 4
  // and 8 MB, the last reply bringing 2 MB with bytes_after 0; offset stays divisible by 4 as long
  // as more follows.
  for (std::uint32_t offset = 0;;) {
    auto reply = Own(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, offset / 4,
                         kPieceBytes / 4),
        nullptr));
    if (!reply) return Piece::Failed;
    type = reply->type;
    const auto length = std::size_t(xcb_get_property_value_length(reply.get()));
    const char* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    // The property holds no text here, only a size, so nothing is appended to out.
    if (type == incr_) {
      incremental = true;
      if (length >= 4) std::memcpy(&announced, value, 4);
      break;
    }
    // The first reply already tells the property's full size, length plus bytes_after, so one
    // check covers it; out.size() adds the incremental pieces read before.
    if (offset == 0 && out.size() + length + reply->bytes_after > maxBytes_) return Piece::TooLong;
    if (offset == 0 && reply->bytes_after > 0)
      out.reserve(out.size() + length + reply->bytes_after);
    out.append(value, length);
    offset += std::uint32_t(length);
    if (reply->bytes_after == 0) break;
  }
  xcb_delete_property(connection_, window_, property_);
  xcb_flush(connection_);
  return Piece::Read;
}

// Latin-1 bytes equal the first 256 code points, so two UTF-8 bytes are enough: 0xE9 becomes 0xC3
// 0xA9.
std::string Latin1ToUtf8(const std::string& latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const unsigned char c : latin1) {
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

ClipboardRead Session::Read(std::chrono::milliseconds noProgress, std::size_t maxBytes,
                            const std::function<void()>& largeTransfer) {
  noProgress_ = noProgress;
  maxBytes_ = maxBytes;
  if (!Open()) return {Outcome::Failed, {}};
  owner_ = Owner();
  if (owner_ == XCB_NONE) return {Outcome::NoText, {}};

  for (const xcb_atom_t target : {utf8_, xcb_atom_t(XCB_ATOM_STRING), text_}) {
    // Removes what an earlier answer may have left, so that it cannot be taken for this one.
    xcb_delete_property(connection_, window_, property_);
    xcb_convert_selection(connection_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
    xcb_atom_t answered = XCB_NONE;
    const bool notified = WaitFor([&](xcb_generic_event_t* e) {
      // The top bit marks events sent by another client, as the owner's answer is, and has to be
      // masked off before comparing.
      if ((e->response_type & 0x7F) != XCB_SELECTION_NOTIFY) return false;
      const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e);
      if (n->requestor != window_ || n->selection != clipboard_) return false;
      answered = n->property;
      return true;
    });
    if (!notified) return {Outcome::Failed, {}};
    if (answered == XCB_NONE) continue;  // no text in this form

    ClipboardRead result{Outcome::Text, {}};
    bool incremental = false;
    std::uint32_t announced = 0;
    xcb_atom_t type = XCB_NONE;
    switch (ReadProperty(result.text, incremental, announced, type)) {
      case Piece::Read: break;
      case Piece::TooLong: return {Outcome::TooLong, {}};
      case Piece::Failed: return {Outcome::Failed, {}};
    }
    // ReadProperty has deleted the size property by now, which is the owner's signal to send the
    // first piece. The event for writing that property came before the selection's answer, so the
    // wait above dropped it.
    if (incremental) {
      // The announced size is a lower bound: the pieces are counted too.
      if (announced > maxBytes_) return {Outcome::TooLong, {}};
      if (announced > kLargeTransfer && largeTransfer) largeTransfer();
      // Bounded by the check against maxBytes_ above, so the owner cannot make this reserve more
      // than the limit.
      result.text.reserve(announced);
      for (;;) {
        const bool more = WaitFor([&](xcb_generic_event_t* e) {
          if ((e->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
          const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
          // Our own deletions raise this event too, with the state Deleted; only a new value means
          // that a piece is there.
          return p->window == window_ && p->atom == property_ && p->state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!more) return {Outcome::Failed, {}};
        const std::size_t before = result.text.size();
        bool again = false;
        const Piece piece = ReadProperty(result.text, again, announced, type);
        if (piece == Piece::TooLong) return {Outcome::TooLong, {}};
        // A piece that itself announces an incremental transfer is refused.
        if (piece == Piece::Failed || again) return {Outcome::Failed, {}};
        if (result.text.size() == before) break;  // the empty piece ends it
      }
    } else if (result.text.size() > kLargeTransfer && largeTransfer) {
      largeTransfer();
    }
    // The type of the data decides, not the target asked for: a request for TEXT can be answered
    // with STRING.
    if (type == XCB_ATOM_STRING) result.text = Latin1ToUtf8(result.text);
    return result;
  }
  // Reached when the owner refused all three targets, for instance because it holds only a
  // picture.
  return {Outcome::NoText, {}};
}

}  // namespace

ClipboardRead ReadX11Clipboard(const char* display, std::chrono::milliseconds noProgress,
                               std::size_t maxBytes, const std::function<void()>& largeTransfer) {
  Session session(display);
  return session.Read(noProgress, maxBytes, largeTransfer);
}

}  // namespace zumivo
