// Qt's own texts (the display's context menu, standard buttons) in
// Japanese, as the rest of the window is, whatever the session's language.
#pragma once

namespace zumivo {

// Loads Qt's Japanese translations (Debian: qt6-translations-l10n) into the
// application once; returns false when they are not installed, and Qt's
// texts stay in English.
bool InstallQtJapaneseTranslations();

}  // namespace zumivo
