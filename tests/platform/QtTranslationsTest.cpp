/*
 * Sets the locale variables, installs Qt's translations and reads the texts of dialogs Qt builds
 * itself. The locale must be set before InstallQtTranslations is called, and the returned
 * translator must live until the texts are read, since a QTranslator removes itself from the
 * application when destroyed. At the end of each loop pass the translator goes first and the old
 * locale comes back after it, so the next case starts afresh.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <optional>
#include <string>

#include "platform/QtTranslations.h"

namespace zolt {
namespace {

// The three locale variables of the messages, set for one test and restored after it.
class MessageLocale {
 public:
  MessageLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    const std::array<const char*, 3> values = {lcAll, lcMessages, lang};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      // Copied into a string, because setenv may overwrite what getenv points to. An empty
      // optional records that the variable was not set, which differs from set but empty.
      if (const char* old = std::getenv(kNames[i])) saved_[i] = old;
      if (values[i]) {
        setenv(kNames[i], values[i], 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }
  ~MessageLocale() {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }

 private:
  static constexpr std::array<const char*, 3> kNames = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::array<std::optional<std::string>, 3> saved_;
};

struct DialogTexts {
  QString lookIn;        // the file dialog's "Look in:"
  QString fileType;      // its "Files of type:"
  QString colourCancel;  // the colour dialog's Cancel button
};

// Builds new dialogs on each call, so their texts are made under the translator installed at that
// moment. Native dialogs are turned off because their labels could not be found as child widgets.
// A label that is not found leaves its text empty, and the comparison then fails.
DialogTexts TextsOfQtsDialogs() {
  DialogTexts texts;
  QFileDialog files;
  files.setOption(QFileDialog::DontUseNativeDialog);
  files.setFileMode(QFileDialog::ExistingFile);
  if (auto* label = files.findChild<QLabel*>(QStringLiteral("lookInLabel"))) {
    texts.lookIn = label->text();
  }
  if (auto* label = files.findChild<QLabel*>(QStringLiteral("fileTypeLabel"))) {
    texts.fileType = label->text();
  }
  QColorDialog colours;
  colours.setOption(QColorDialog::DontUseNativeDialog);
  if (auto* box = colours.findChild<QDialogButtonBox*>()) {
    if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel)) {
      texts.colourCancel = cancel->text();
    }
  }
  return texts;
}

TEST(QtTranslations, AJapaneseLocaleGivesQtsStandardDialogsInJapanese) {
  // The first variable that is set decides, in the order LC_ALL, LC_MESSAGES, LANG: the second
  // case is Japanese despite an English LANG.
  struct Case {
    const char *lcAll, *lcMessages, *lang;
  } cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8"}, {nullptr, "ja_JP.eucJP", "en_US.UTF-8"}, {"ja", "C", "C"}};
  for (const Case& c : cases) {
    const MessageLocale locale(c.lcAll, c.lcMessages, c.lang);
    const std::unique_ptr<QTranslator> translations = InstallQtTranslations();
    ASSERT_NE(translations, nullptr) << c.lang;
    const DialogTexts texts = TextsOfQtsDialogs();
    EXPECT_EQ(texts.lookIn, QString::fromUtf8("アドレス:"));
    EXPECT_EQ(texts.fileType, QString::fromUtf8("ファイルの種類:"));
    EXPECT_EQ(texts.colourCancel, QString::fromUtf8("キャンセル"));
  }
}

TEST(QtTranslations, OtherLocalesKeepQtsOwnTexts) {
  // LC_ALL "C" overrides two Japanese values, and "jam" shows that merely beginning with "ja" is
  // not enough.
  struct Case {
    const char *lcAll, *lcMessages, *lang;
  } cases[] = {{nullptr, nullptr, "en_US.UTF-8"},
               {"C", "ja_JP.UTF-8", "ja_JP.UTF-8"},
               {nullptr, nullptr, nullptr},
               {nullptr, nullptr, "jam"}};
  for (const Case& c : cases) {
    const MessageLocale locale(c.lcAll, c.lcMessages, c.lang);
    EXPECT_EQ(InstallQtTranslations(), nullptr);
    const DialogTexts texts = TextsOfQtsDialogs();
    EXPECT_EQ(texts.lookIn, QStringLiteral("Look in:"));
    EXPECT_EQ(texts.fileType, QStringLiteral("Files of type:"));
    EXPECT_EQ(texts.colourCancel, QStringLiteral("Cancel"));
  }
}

}  // namespace
}  // namespace zolt
