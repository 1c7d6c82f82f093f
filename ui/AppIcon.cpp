/*
 * Gathers the built-in PNGs, one per size in kIconSizes, into one icon.
 */
#include "AppIcon.h"

#include "IconSizes.h"

namespace zumivo {

QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : kIconSizes)
    icon.addFile(QStringLiteral(":/icons/zumivo-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace zumivo
