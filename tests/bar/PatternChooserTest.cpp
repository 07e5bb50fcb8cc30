#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "bar/PatternChooser.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"

namespace zolt {
namespace {

using test::MessageRecorder;
using test::TempDir;
using test::WhenShown;

class PatternChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir_ / "red.bmp"), "BMP"));
    ASSERT_TRUE(AppendToFile(dir_ / "broken.bmp", "BM this is no bitmap"));
    ASSERT_EQ(mkfifo((dir_ / "fifo.bmp").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir_ / "folder.bmp").c_str(), 0700), 0);
  }

  // Shows the chooser and, while it is up, picks file in the file dialog (empty: cancels it),
  // then closes the chooser with closeButton.
  bool ChooseAndClose(std::string& patternFile, const std::string& file,
                      QPushButton* PatternChooser::*closeButton) {
    WhenShown(&chooser_, [&, file, closeButton] {
      WhenShown(chooser_.fileDialog(), [&, file] {
        if (file.empty()) {
          chooser_.fileDialog()->reject();
          return;
        }
        // Typed into the name field (selectFile leaves a focused field alone).
        auto* nameField = chooser_.fileDialog()->findChild<QLineEdit*>("fileNameEdit");
        if (!nameField) {
          ADD_FAILURE() << "no file name field";
          chooser_.fileDialog()->reject();
          return;
        }
        nameField->setText(QString::fromStdString(file));
        // The file dialog's own accept, as its Open button does.
        QMetaObject::invokeMethod(chooser_.fileDialog(), "accept");
      });
      chooser_.chooseButton->click();
      (chooser_.*closeButton)->click();
    });
    return ChoosePatternFile(chooser_, dir_.Dir(), patternFile);
  }

  TempDir dir_;
  PatternChooser chooser_;
  MessageRecorder messages_;
};

TEST_F(PatternChooserTest, DesignValues) {
  EXPECT_EQ(chooser_.windowTitle(), QString::fromUtf8("パターンの読み込み"));
  EXPECT_EQ(chooser_.minimumSize(), QSize(465, 136));
  EXPECT_EQ(chooser_.maximumSize(), QSize(465, 136));
  EXPECT_EQ(chooser_.pictureBevel->geometry(), QRect(7, 12, 341, 95));
  EXPECT_EQ(chooser_.patternPicture->geometry(), QRect(12, 19, 329, 81));
  EXPECT_EQ(chooser_.chooseButton->pos(), QPoint(367, 12));
  EXPECT_EQ(chooser_.chooseButton->text(), QString::fromUtf8("選択(&S)"));
  EXPECT_EQ(chooser_.okButton->pos(), QPoint(367, 53));
  EXPECT_EQ(chooser_.cancelButton->pos(), QPoint(367, 91));
  EXPECT_EQ(chooser_.okButton->text(), "OK");
  EXPECT_EQ(chooser_.cancelButton->text(), QString::fromUtf8("キャンセル"));
  EXPECT_EQ(chooser_.fileDialog()->nameFilters(),
            QStringList{QString::fromUtf8("ビットマップファイル (*.bmp)")});
}

// The picture named when the chooser opens is shown at its own size; a file that cannot be
// read shows nothing and says nothing.
TEST_F(PatternChooserTest, ShowsTheCurrentPictureOnOpening) {
  struct Case {
    std::string file;
    QSize shown;  // empty: no picture
  };
  const Case cases[] = {
      {ZOLT_SOURCE_DIR "/assets/mrbl_r8.bmp", QSize(96, 96)},
      {dir_ / "red.bmp", QSize(40, 30)},
      {dir_ / "broken.bmp", QSize()},
      {dir_ / "missing.bmp", QSize()},
      // No regular file: nothing is read, and a FIFO without a writer does not block.
      {dir_ / "fifo.bmp", QSize()},
      {dir_ / "folder.bmp", QSize()},
      {"", QSize()},
      // A name without a directory: not in the program directory, so the picture that comes
      // with the program, as the bar finds it.
      {"MRBL_R8.BMP", QSize(96, 96)},
  };
  const std::string savedProgramDir = ProgramDir();
  SetProgramDir(dir_.Dir());
  for (const Case& c : cases) {
    QSize shown(-1, -1);
    std::string patternFile = c.file;
    WhenShown(&chooser_, [&] {
      shown = chooser_.patternPicture->pixmap().size();
      chooser_.cancelButton->click();
    });
    EXPECT_FALSE(ChoosePatternFile(chooser_, dir_.Dir(), patternFile));
    EXPECT_EQ(shown.isEmpty(), c.shown.isEmpty()) << c.file;
    if (!c.shown.isEmpty()) {
      EXPECT_EQ(shown, c.shown) << c.file;
    }
    EXPECT_EQ(patternFile, c.file);
  }
  SetProgramDir(savedProgramDir);
  EXPECT_TRUE(messages_.shown.empty());
}

// The button icons are put on when the chooser first comes up, not at program start.
TEST_F(PatternChooserTest, ButtonsHaveTheirIconsWhenShown) {
  std::vector<bool> icons;
  WhenShown(&chooser_, [&] {
    for (QPushButton* button : {chooser_.chooseButton, chooser_.okButton, chooser_.cancelButton}) {
      icons.push_back(!button->icon().isNull());
    }
    chooser_.cancelButton->click();
  });
  std::string patternFile;
  ChoosePatternFile(chooser_, dir_.Dir(), patternFile);
  EXPECT_EQ(icons, std::vector<bool>({true, true, true}));
}

TEST_F(PatternChooserTest, ChosenFileHandedBackOnlyWithOk) {
  std::string patternFile = "mrbl_r8.bmp";
  EXPECT_FALSE(ChooseAndClose(patternFile, dir_ / "red.bmp", &PatternChooser::cancelButton));
  EXPECT_EQ(patternFile, "mrbl_r8.bmp");

  EXPECT_TRUE(ChooseAndClose(patternFile, dir_ / "red.bmp", &PatternChooser::okButton));
  EXPECT_EQ(patternFile, dir_ / "red.bmp");
  EXPECT_EQ(chooser_.patternPicture->pixmap().size(), QSize(40, 30));
  EXPECT_EQ(chooser_.fileDialog()->directory().absolutePath() + "/",
            QString::fromStdString(dir_.Dir()));

  // Cancelling the file dialog keeps the name the chooser had.
  EXPECT_TRUE(ChooseAndClose(patternFile, "", &PatternChooser::okButton));
  EXPECT_EQ(patternFile, dir_ / "red.bmp");
  EXPECT_TRUE(messages_.shown.empty());
}

// An unreadable file: the two-line message, and the name can still be taken with OK.
TEST_F(PatternChooserTest, UnreadableChoiceIsReportedAndStillAccepted) {
  std::string patternFile = "mrbl_r8.bmp";
  EXPECT_TRUE(ChooseAndClose(patternFile, dir_ / "broken.bmp", &PatternChooser::okButton));
  EXPECT_EQ(patternFile, dir_ / "broken.bmp");
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0], Sjis("指定されたファイルから") + "\r" +
                                    Sjis("模様画像を読み込むことは出来ませんでした"));
  EXPECT_TRUE(chooser_.patternPicture->pixmap().isNull());
}

}  // namespace
}  // namespace zolt
