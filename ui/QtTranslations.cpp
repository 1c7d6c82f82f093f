/*
 * Loads Qt's own Japanese texts and installs them for the application, remembering the outcome.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zumivo {

bool InstallQtJapaneseTranslations() {
  // Initialised once, so a failed load is not retried; needs the QCoreApplication, which owns the
  // translator.
  static QTranslator* const translator = [] {
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      delete t;
      return static_cast<QTranslator*>(nullptr);
    }
    QCoreApplication::installTranslator(t);
    return t;
  }();
  return translator != nullptr;
}

}  // namespace zumivo
