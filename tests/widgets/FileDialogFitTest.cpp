#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/QtTranslations.h"
#include "support/temp_dir.h"
#include "support/text_fit.h"
#include "widgets/FileDialogFit.h"

namespace zolt {
namespace {

// A directory whose entries are longer than Qt's sample texts in every column: a long name, a
// size in bytes ("23 バイト") and in megabytes, types with long names, a date of two-digit
// month, day and hour.
class LongEntries {
 public:
  LongEntries() {
    const QDateTime date(QDate(2023, 12, 28), QTime(23, 58, 59));
    for (const auto& [name, size] : std::vector<std::pair<std::string, qint64>>{
             {"来客メモ_2023年12月28日_会議室Ｂの長い名前.txt", 23},
             {"ZOLT.MEM", 123456789},
             {"模様の画像.bmp", 4096}}) {
      QFile file(QString::fromStdString(dir_ / name));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size)) << name;
      file.setFileTime(date, QFileDevice::FileModificationTime);
    }
  }
  QString Dir() const { return QString::fromStdString(dir_.Dir()); }

 private:
  test::TempDir dir_;
};

// The file list's headers and entries and the sidebar's entries that their room cuts, and the
// labels and buttons that test::CutOrCrowdedTexts finds.
std::vector<std::string> CutTexts(const QFileDialog& dialog) {
  std::vector<std::string> faults = test::CutOrCrowdedTexts(dialog);
  const auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  const auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  if (!list || !sidebar) return {"no file list or sidebar"};
  const QHeaderView* header = list->header();
  const QAbstractItemModel* model = list->model();
  // A name longer than the screen leaves room for is the one text that may be cut.
  const bool fillsScreen =
      dialog.frameGeometry().width() >= dialog.screen()->availableGeometry().width();
  for (int column = 0; column < header->count(); ++column) {
    const QString title = model->headerData(column, Qt::Horizontal).toString();
    if (header->sectionSize(column) < header->sectionSizeHint(column) ||
        header->sectionSize(column) < header->fontMetrics().horizontalAdvance(title)) {
      faults.push_back("header \"" + title.toStdString() + "\": room " +
                       std::to_string(header->sectionSize(column)) + ", needs " +
                       std::to_string(header->sectionSizeHint(column)));
    }
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
      const QModelIndex index = model->index(row, column, list->rootIndex());
      const QString text = index.data().toString();
      const QRect room = list->visualRect(index).intersected(list->viewport()->rect());
      const int needs = std::max(list->sizeHintForIndex(index).width(),
                                 list->fontMetrics().horizontalAdvance(text));
      if (room.width() < needs && !(column == 0 && fillsScreen)) {
        faults.push_back("entry \"" + text.toStdString() + "\": room " +
                         std::to_string(room.width()) + ", needs " + std::to_string(needs));
      }
    }
  }
  const QAbstractItemModel* places = sidebar->model();
  for (int row = 0; row < places->rowCount(); ++row) {
    const QModelIndex index = places->index(row, 0);
    if (sidebar->sizeHintForIndex(index).width() > sidebar->viewport()->width()) {
      faults.push_back("sidebar \"" + index.data().toString().toStdString() + "\": room " +
                       std::to_string(sidebar->viewport()->width()) + ", needs " +
                       std::to_string(sidebar->sizeHintForIndex(index).width()));
    }
  }
  if (!dialog.screen()->availableGeometry().contains(dialog.frameGeometry())) {
    faults.push_back("dialog off the screen");
  }
  return faults;
}

// The dialog as the program opens its choosers, shown on entries, once every entry has its
// size, type and date.
std::unique_ptr<QFileDialog> ShownOn(const LongEntries& entries, bool fitted) {
  auto dialog = std::make_unique<QFileDialog>();
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setDirectory(entries.Dir());
  if (fitted) FitFileDialogToTexts(*dialog);
  dialog->show();
  const auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  EXPECT_TRUE(QTest::qWaitFor([&] {
    const QAbstractItemModel* model = list->model();
    if (model->rowCount(list->rootIndex()) != 3) return false;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < model->columnCount(list->rootIndex()); ++column) {
        if (model->index(row, column, list->rootIndex()).data().toString().isEmpty()) return false;
      }
    }
    return true;
  })) << "the directory is not listed";
  QTest::qWait(50);  // the fitting after the last entry's details
  return dialog;
}

// Qt's Japanese texts (the choosers of a Japanese desktop) and its own English ones.
class FileDialogTexts : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      setenv("LANGUAGE", "ja", 1);
      setenv("LC_ALL", "ja_JP.UTF-8", 1);
      translations_ = InstallQtTranslations();
      ASSERT_NE(translations_, nullptr);
    }
  }
  void TearDown() override {
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
  }
  std::unique_ptr<QTranslator> translations_;
};

TEST_P(FileDialogTexts, ColumnsSidebarAndLabelsHoldTheirTexts) {
  const LongEntries entries;
  const std::unique_ptr<QFileDialog> dialog = ShownOn(entries, true);
  EXPECT_EQ(CutTexts(*dialog), std::vector<std::string>{});
}

TEST_P(FileDialogTexts, QtsOwnSizesCutThemAndTheCheckSeesIt) {
  const LongEntries entries;
  const std::unique_ptr<QFileDialog> dialog = ShownOn(entries, false);
  EXPECT_NE(CutTexts(*dialog), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(TextFit, FileDialogTexts, testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
}  // namespace zolt
