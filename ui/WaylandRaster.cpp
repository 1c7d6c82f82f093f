#include "WaylandRaster.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstring>

namespace zumivo {
namespace {

constinit QtMessageHandler nextHandler = nullptr;

// Qt's Wayland platform says "Failed to load client buffer integration:
// "none"" and lists the ones it has, as warnings of its own category; every
// other message goes on as before.
void DropNoIntegrationWarning(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
  if (type == QtWarningMsg && context.category != nullptr &&
      std::strcmp(context.category, "qt.qpa.wayland") == 0 &&
      (message.startsWith(u"Failed to load client buffer integration: \"none\"") ||
       message.startsWith(u"Available client buffer integrations:"))) {
    return;
  }
  nextHandler(type, context, message);
}

}  // namespace

void DrawWaylandWindowsInSharedMemory() {
  if (qEnvironmentVariableIsSet("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) return;
  qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", QByteArrayLiteral("none"));
  nextHandler = qInstallMessageHandler(DropNoIntegrationWarning);
}

}  // namespace zumivo
