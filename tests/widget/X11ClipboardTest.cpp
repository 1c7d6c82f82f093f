// The Paste command's clipboard reading on a real X server (a private Xvfb
// started by the test, the program's xcb platform on it): a clipboard owner
// that never answers, or dies while asked, is a failed transfer, never an
// empty clipboard; no owner at all is no text; a text longer than the most
// asked for is refused, plain or sent in pieces (xclip serves it).  The
// end-to-end scripts show the same with xclip; this runs in the unit and
// window tests.  Without Xvfb or xclip it fails rather than skips.
#include <xcb/xcb.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "ClipboardErrors.h"
#include "ClipboardText.h"
#include "X11Clipboard.h"

using namespace zumivo;

namespace {

// Another program on the display that takes the clipboard and then does
// nothing: it answers no request.
class SilentOwner {
 public:
  SilentOwner() : connection_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    const char name[] = "CLIPBOARD";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
    xcb_set_selection_owner(connection_, window_, atom->atom, XCB_CURRENT_TIME);
    std::free(atom);
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }
  ~SilentOwner() { Die(); }
  void Die() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
    connection_ = nullptr;
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t window_ = 0;
};

bool ClipboardOwned() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const char name[] = "CLIPBOARD";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
  const bool owned = owner != nullptr && owner->owner != XCB_NONE;
  std::free(owner);
  std::free(atom);
  xcb_disconnect(connection);
  return owned;
}

}  // namespace

class X11ClipboardTest : public QObject {
  Q_OBJECT

 private slots:
  void onTheX11Platform() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }
  void noOwnerIsNoText() { QVERIFY(!ReadClipboardText()); }
  void silentOwnerIsAFailedTransfer() {
    SilentOwner owner;
    QVERIFY_THROWS_EXCEPTION(EClipboardUnreadable, ReadClipboardText());
  }
  void textsAtAndPastTheLimit_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("read");
    // xclip sends a text of more than 16 MB (Xvfb's largest request) in
    // pieces, which do not say their total size beforehand.
    const int plain = 1000, pieces = 20 << 20;
    QTest::newRow("one property, at the limit") << plain << plain << true;
    QTest::newRow("one property, one byte past") << plain << plain - 1 << false;
    QTest::newRow("in pieces, at the limit") << pieces << pieces << true;
    QTest::newRow("in pieces, one byte past") << pieces << pieces - 1 << false;
  }
  void textsAtAndPastTheLimit() {
    QFETCH(int, size);
    QFETCH(int, limit);
    QFETCH(bool, read);
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-i"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-quiet")});
    QVERIFY2(xclip.waitForStarted(), "xclip (scripts/setup.sh installs it)");
    xclip.write(QByteArray(size, '7'));
    xclip.closeWriteChannel();
    QTRY_VERIFY(ClipboardOwned());
    const ClipboardRead got =
        ReadX11Clipboard(nullptr, std::chrono::seconds(10), std::size_t(limit), nullptr);
    xclip.kill();
    xclip.waitForFinished();
    if (read) {
      QCOMPARE(int(got.outcome), int(ClipboardRead::Outcome::Text));
      QCOMPARE(got.text.size(), std::size_t(size));
    } else {
      QCOMPARE(int(got.outcome), int(ClipboardRead::Outcome::TooLong));
    }
  }
  void ownerDyingWhileAskedIsAFailedTransfer() {
    SilentOwner owner;
    std::thread dies([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      owner.Die();
    });
    bool failed = false;
    try {
      (void)ReadClipboardText();
    } catch (const EClipboardUnreadable&) {
      failed = true;
    }
    dies.join();
    QVERIFY(failed);
  }
};

// The X server comes first: the application connects to it at its start.
int main(int argc, char** argv) {
  QProcess xvfb;
  xvfb.start(QStringLiteral("Xvfb"),
             {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
              QStringLiteral("0"), QStringLiteral("64x64x24"), QStringLiteral("-nolisten"),
              QStringLiteral("tcp")});
  if (!xvfb.waitForStarted() || !xvfb.waitForReadyRead(30000)) {
    std::fprintf(stderr, "X11ClipboardTest: Xvfb did not start (scripts/setup.sh installs it)\n");
    return 1;
  }
  qputenv("DISPLAY", ":" + xvfb.readLine().trimmed());
  qputenv("QT_QPA_PLATFORM", "xcb");
  int status;
  {
    QApplication application(argc, argv);
    X11ClipboardTest test;
    status = QTest::qExec(&test, argc, argv);
  }
  xvfb.terminate();
  xvfb.waitForFinished();
  return status;
}

#include "X11ClipboardTest.moc"
