#include "DisplayServer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace zumivo {
namespace {

std::string Quoted(const char* value) {
  return "'" + std::string(value) + "'";
}

// The connection that answered the check, until ReleaseDisplayCheck().
xcb_connection_t* heldConnection = nullptr;

// xcb_connect does what Qt's xcb plugin does first: DISPLAY parsed, socket
// or TCP connected, authorised, set-up read.
std::string WhyNoX11() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return "DISPLAY is not set";
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    return "no X server answers on DISPLAY=" + Quoted(display);
  }
  ReleaseDisplayCheck();
  heldConnection = connection;
  return "";
}

// The compositor's socket, found the way libwayland-client finds it:
// WAYLAND_SOCKET (an inherited, connected descriptor), else WAYLAND_DISPLAY
// (default "wayland-0") as an absolute path or a name in XDG_RUNTIME_DIR.
std::string WhyNoWayland() {
  if (const char* fd = std::getenv("WAYLAND_SOCKET"); fd != nullptr && *fd != '\0') return "";
  const char* name = std::getenv("WAYLAND_DISPLAY");
  const bool named = name != nullptr && *name != '\0';
  std::string path = named ? name : "wayland-0";
  if (path.front() != '/') {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
      return named ? "XDG_RUNTIME_DIR is not set for WAYLAND_DISPLAY=" + Quoted(name)
                   : "WAYLAND_DISPLAY is not set";
    }
    path = std::string(runtime) + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return "the Wayland socket path is too long";
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool connected =
      s >= 0 && ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (s >= 0) ::close(s);
  if (connected) return "";
  return named ? "no Wayland compositor answers on WAYLAND_DISPLAY=" + Quoted(name)
               : "WAYLAND_DISPLAY is not set";
}

// Whether Qt has a platform plugin of that (lower-case) name.  Qt reads the
// names from the plugins' metadata, which QPluginLoader reads from the files
// without loading them.
bool HasPlatformPlugin(const std::string& platform) {
  QStringList folders;
  if (const QByteArray extra = qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH"); !extra.isEmpty())
    folders << QString::fromLocal8Bit(extra);
  for (const QString& path : QCoreApplication::libraryPaths())
    folders << path + QStringLiteral("/platforms");
  const QString wanted = QString::fromStdString(platform);
  for (const QString& folder : folders) {
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files)) {
      const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
      for (const QJsonValue key : meta.value(u"MetaData").toObject().value(u"Keys").toArray())
        if (key.toString().compare(wanted, Qt::CaseInsensitive) == 0) return true;
    }
  }
  return false;
}

}  // namespace

// The platforms Qt will try, in order, as lower-case names without their
// ":arguments" (Qt matches the names without regard to case).
std::vector<std::string> PlatformsToTry() {
  std::vector<std::string> platforms;
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  if (chosen != nullptr && *chosen != '\0') {
    // A list separated by ";", each with optional ":arguments"; Qt uses the
    // first one that starts.
    for (std::string_view rest = chosen; !rest.empty();) {
      const std::size_t end = rest.find(';');
      const std::string_view entry = rest.substr(0, end);
      std::string name(entry.substr(0, entry.find(':')));
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return char(std::tolower(c)); });
      if (!name.empty()) platforms.push_back(std::move(name));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return platforms;
  }
  // Left to itself, Qt tries Wayland first when the session names a
  // compositor, and X11 in any case.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* session = std::getenv("XDG_SESSION_TYPE");
  if ((wayland != nullptr && *wayland != '\0') ||
      (session != nullptr && std::string_view(session) == "wayland")) {
    platforms.push_back("wayland");
  }
  platforms.push_back("xcb");
  return platforms;
}

std::string WhyNoDisplay() {
  const std::vector<std::string> platforms = PlatformsToTry();
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  const bool asked = chosen != nullptr && *chosen != '\0';
  std::vector<std::string> reasons;
  if (!asked && platforms.front() == "xcb") reasons.push_back("WAYLAND_DISPLAY is not set");
  for (const std::string& platform : platforms) {
    std::string reason;
    if (platform == "xcb") {
      reason = WhyNoX11();
    } else if (platform.starts_with("wayland") && HasPlatformPlugin(platform)) {
      reason = WhyNoWayland();
    } else if (HasPlatformPlugin(platform)) {
      return "";  // a platform that needs no display server, or one we cannot check
    } else {
      reason = "QT_QPA_PLATFORM names no platform Qt has: " + Quoted(platform.c_str());
    }
    if (reason.empty()) return "";
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
      reasons.push_back(reason);
  }
  if (platforms.empty()) reasons.push_back("QT_QPA_PLATFORM names no platform");
  std::string why;
  for (const std::string& reason : reasons) why += (why.empty() ? "" : ", ") + reason;
  return why;
}

void ReleaseDisplayCheck() {
  if (heldConnection == nullptr) return;
  xcb_disconnect(heldConnection);
  heldConnection = nullptr;
}

}  // namespace zumivo
