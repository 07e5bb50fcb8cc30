// The settings dialog's font dialog, driven by keys and clicks: it opens at the font in use,
// Esc is キャンセル and Enter OK, the four styles are there for every face, and only what the
// user changed is stored.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "platform/sjis.h"
#include "settings/FontDialog.h"
#include "support/when_shown.h"
#include "widgets/FontSetup.h"

namespace zolt {
namespace {

using test::WhenReady;

// The name the list gives the face that draws this stored face.
QString ListedFace(const char* stored) {
  return QStringFromSjis(
      ListedFaceName(SjisFromQString(QFontInfo(QFontOf(FontSpec{Sjis(stored), 12})).family())));
}

// Runs the dialog on font, acting in it once it is up; whether it ended with OK.
bool RunFontDialog(FontDialog& dialog, std::function<void(FontChooser*)> action) {
  QWidget opener;
  WhenReady([] { return qobject_cast<FontChooser*>(QApplication::activeModalWidget()) != nullptr; },
            [action] { action(qobject_cast<FontChooser*>(QApplication::activeModalWidget())); },
            "the font dialog did not come up");
  return dialog.Execute(&opener);
}

void ClickRow(QListWidget* list, const QString& text) {
  const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1) << text.toStdString();
  list->scrollToItem(items.first());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(items.first()).center());
}

// Pixels of the sample drawn darker than its background.
int InkOf(QLabel* sample) {
  const QImage image = sample->grab().toImage();
  const QRgb background = image.pixel(0, 0);
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) + 60 < qGray(background)) ++ink;
  return ink;
}

TEST(FontDialog, OpensAtTheFontInUseAndEscChangesNothing) {
  const FontSpec bar{Sjis("ＭＳ 明朝"), 28, 0xFF00FF, true, false};
  FontDialog dialog{bar};
  const bool ok = RunFontDialog(dialog, [](FontChooser* form) {
    // The stand-in face, bold and the size are selected.
    ASSERT_NE(form->FaceList->currentItem(), nullptr);
    EXPECT_EQ(form->FaceList->currentItem()->text(), ListedFace("ＭＳ 明朝"));
    EXPECT_EQ(form->FaceEdit->text(), ListedFace("ＭＳ 明朝"));
    EXPECT_EQ(form->StyleList->currentRow(), 2);
    EXPECT_EQ(form->StyleEdit->text(), QString::fromUtf8("太字"));
    EXPECT_EQ(form->SizeEdit->text(), "28");
    ASSERT_NE(form->SizeList->currentItem(), nullptr);
    EXPECT_EQ(form->SizeList->currentItem()->text(), "28");
    EXPECT_TRUE(form->Sample->font().bold());
    EXPECT_EQ(form->Sample->font().pointSize(), 28);
    EXPECT_TRUE(form->Sample->text().contains(QString::fromUtf8("あ")));
    EXPECT_TRUE(form->Sample->text().contains(QLatin1String("Aa")));
    // Edited, then Esc: the dialog goes as キャンセル, whole to the last.
    QTest::keyClicks(form->FaceEdit, "DejaVu");
    QTest::keyClick(form->FaceEdit, Qt::Key_Escape);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(dialog.Font, bar);

  // OK with nothing changed keeps the stored face name and style, not the stand-in's.
  EXPECT_TRUE(RunFontDialog(
      dialog, [](FontChooser* form) { QTest::keyClick(form->FaceEdit, Qt::Key_Return); }));
  EXPECT_EQ(dialog.Font, bar);
}

TEST(FontDialog, TheClockFontOpensUprightAndBoldOnItsStandIn) {
  FontDialog dialog{FontSpec{"Century Gothic", 27, 0xFFFF00, true, false}};
  EXPECT_FALSE(RunFontDialog(dialog, [](FontChooser* form) {
    ASSERT_NE(form->FaceList->currentItem(), nullptr);
    EXPECT_EQ(form->FaceList->currentItem()->text(), ListedFace("Century Gothic"));
    EXPECT_EQ(form->StyleList->currentRow(), 2);  // 太字, not an oblique style of the face
    EXPECT_FALSE(form->Sample->font().italic());
    QTest::mouseClick(form->cancelButton, Qt::LeftButton);
  }));
}

TEST(FontDialog, EveryFaceOffersTheFourStylesAndBoldIsStoredAndDrawn) {
  // IPAGothic has one style of its own.
  FontDialog dialog{FontSpec{Sjis("ＭＳ ゴシック"), 20, 0, false, false}};
  int regularInk = 0;
  int boldInk = 0;
  EXPECT_TRUE(RunFontDialog(dialog, [&](FontChooser* form) {
    QStringList styles;
    for (int i = 0; i < form->StyleList->count(); ++i) styles << form->StyleList->item(i)->text();
    EXPECT_EQ(styles, QString::fromUtf8("標準,斜体,太字,太字 斜体").split(','));
    regularInk = InkOf(form->Sample);
    ClickRow(form->StyleList, QString::fromUtf8("太字"));
    EXPECT_EQ(form->StyleEdit->text(), QString::fromUtf8("太字"));
    boldInk = InkOf(form->Sample);
    QTest::keyClick(form->StyleList, Qt::Key_Return);  // Enter is OK wherever the focus is
  }));
  EXPECT_GT(boldInk, regularInk * 11 / 10);  // drawn emboldened
  EXPECT_EQ(dialog.Font, (FontSpec{Sjis("ＭＳ ゴシック"), 20, 0, true, false}));

  // Opened again at bold, it clears it.
  EXPECT_TRUE(RunFontDialog(dialog, [](FontChooser* form) {
    EXPECT_EQ(form->StyleList->currentRow(), 2);
    ClickRow(form->StyleList, QString::fromUtf8("標準"));
    QTest::mouseClick(form->okButton, Qt::LeftButton);
  }));
  EXPECT_FALSE(dialog.Font.bold);
}

TEST(FontDialog, TypedFaceAndSizeAreStoredAndAStandInFaceByTheNameItStandsFor) {
  FontDialog dialog{FontSpec{"Arial", 12, 255, false, true}};
  EXPECT_TRUE(RunFontDialog(dialog, [](FontChooser* form) {
    QTest::keyClick(form->FaceEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->FaceEdit, "DejaVu Sans Mo");
    EXPECT_EQ(form->FaceList->currentItem()->text(), "DejaVu Sans Mono");
    form->SizeEdit->setFocus();
    QTest::keyClick(form->SizeEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->SizeEdit, "15");
    EXPECT_EQ(form->Sample->font().pointSize(), 15);
    WhenReady([] { return qobject_cast<QColorDialog*>(QApplication::activeModalWidget()); },
              [form] {
                auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                for (QLineEdit* edit : colours->findChildren<QLineEdit*>()) {
                  if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) continue;
                  edit->setFocus();
                  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                  QTest::keyClicks(edit, "#00ff00");  // the HTML field
                }
                QTest::mouseClick(
                    colours->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                    Qt::LeftButton);
                QTest::keyClick(form->SizeEdit, Qt::Key_Enter);
              },
              "the colour dialog did not come up");
    QTest::mouseClick(form->colorButton, Qt::LeftButton);
  }));
  EXPECT_EQ(dialog.Font, (FontSpec{"DejaVu Sans Mono", 15, 0x00FF00, false, true}));

  EXPECT_TRUE(RunFontDialog(dialog, [](FontChooser* form) {
    ClickRow(form->FaceList, ListedFace("ＭＳ ゴシック"));
    EXPECT_EQ(form->FaceEdit->text(), ListedFace("ＭＳ ゴシック"));
    QTest::keyClick(form->FaceList, Qt::Key_Return);
  }));
  EXPECT_EQ(dialog.Font.face, Sjis("ＭＳ ゴシック"));
  EXPECT_TRUE(dialog.Font.italic);
}

}  // namespace
}  // namespace zolt
