// Qt's own Japanese translations, so that its standard dialogs (open file, font, colour) and
// the buttons of message boxes speak Japanese as every Qt program of a Japanese desktop does.
#pragma once

#include <QTranslator>
#include <memory>

namespace zolt {

// For a Japanese message locale: loads Qt's translations ("qtbase" in Qt's translations
// directory) and installs them in the application, as long as the returned object lives.
// Null for any other locale, or when the translations are not installed.
std::unique_ptr<QTranslator> InstallQtTranslations();

}  // namespace zolt
