/*
 * Builds the form's font at a pixel size; FormFont registers the family's fallback faces itself
 * before naming the family, so callers need no set-up call.
 */
#include "JapaneseFont.h"

#include <QString>
#include <QStringList>

namespace zumivo {

void InstallJapaneseFontSubstitutes() {
  // The static's initialiser runs on the first call alone, so repeated FormFont calls don't insert
  // the list again.
  static const bool installed = [] {
    // Proportional gothic faces first, as the asked-for face is one.
    QFont::insertSubstitutions(QString::fromUtf16(kFormFontFamily),
                               {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                                QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                                QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic")});
    return true;
  }();
  (void)installed;
}

QFont FormFont(int pixelSize) {
  InstallJapaneseFontSubstitutes();
  QFont font(QString::fromUtf16(kFormFontFamily));
  font.setPixelSize(pixelSize);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace zumivo
