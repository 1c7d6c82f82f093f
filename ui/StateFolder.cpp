#include "StateFolder.h"

#include <QDir>
#include <QFileInfo>

namespace zumivo {

// Qt names this folder only from 6.7 on (QStandardPaths::StateLocation);
// the rule is the XDG base directory one: a relative $XDG_STATE_HOME is
// ignored.
QString StateFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  if (base.isEmpty() || QFileInfo(base).isRelative())
    base = QDir::homePath() + QStringLiteral("/.local/state");
  return base + QStringLiteral("/zumivo");
}

}  // namespace zumivo
