/*
 * Loads Qt's Japanese texts for a Japanese message locale and leaves their lifetime to the caller.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "platform/regional.h"

namespace zolt {

std::unique_ptr<QTranslator> InstallQtTranslations() {
  if (!MessagesInJapanese()) return nullptr;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  // The application takes no ownership: the translator's destructor removes it, so dropping the
  // result ends the translation.
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

}  // namespace zolt
