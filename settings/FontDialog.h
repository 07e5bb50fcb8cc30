// The font dialog of the settings dialog, as the platform's font dialog was: the installed
// faces by their Japanese names, the four styles 標準 / 斜体 / 太字 / 太字 斜体 for every face,
// a size list, the colour and a sample in Japanese and Latin. It opens at the font in use;
// Esc is キャンセル and Enter OK.
#pragma once

#include <QDialog>
#include <vector>

#include "core/settings.h"
#include "settings/font_choice.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zolt {

class FontChooser : public QDialog {
  Q_OBJECT
 public:
  FontChooser(const FontSpec& font, QWidget* parent);

  // The font with what the user changed, and nothing else.
  FontSpec ChosenFont() const;

  QLineEdit* FaceEdit;
  QListWidget* FaceList;
  QLineEdit* StyleEdit;
  QListWidget* StyleList;
  QLineEdit* SizeEdit;
  QListWidget* SizeList;
  QPushButton* colorButton;
  QLabel* Sample;
  QPushButton* okButton;
  QPushButton* cancelButton;

 private:
  FontShown Shown() const;
  void FaceEdited(const QString& text);
  void SizeEdited(const QString& text);
  void ShowSample();
  void FitSample();

  QGroupBox* sampleBox_;
  FontSpec stored_;
  FontShown opened_;
  int32_t color_;
  std::vector<FaceStandIn> standIns_;
};

// Keeps what it edits between its runs; a run changes it only with OK.
class FontDialog {
 public:
  FontSpec Font;
  // True with OK.
  bool Execute(QWidget* parent);
};

}  // namespace zolt
