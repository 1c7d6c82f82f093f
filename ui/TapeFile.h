// Writes the tape's text to a file, whole or not at all.
#pragma once

#include <QString>

namespace zumivo {

// Writes text as UTF-8 to path through a temporary file that replaces path
// only once everything is written.  Returns "" on success, otherwise why it
// failed: a Japanese clause without a closing stop (such as
// "アクセスが許可されていません" or "ディスクに空きがありません").
QString SaveTextFile(const QString& path, const QString& text);

}  // namespace zumivo
