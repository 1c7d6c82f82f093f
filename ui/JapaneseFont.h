// The form's font is asked for by its Windows name; this maps that name to
// the Japanese gothic faces a Linux desktop has, so that no character of the
// menu shows as a box.
#pragma once

#include <QFont>

namespace zumivo {

inline constexpr char16_t kFormFontFamily[] = u"ＭＳ Ｐゴシック";

// Registers the substitutes once per process.
void InstallJapaneseFontSubstitutes();

// The form's font at the given pixel size.
QFont FormFont(int pixelSize);

}  // namespace zumivo
