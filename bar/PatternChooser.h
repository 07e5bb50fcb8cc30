// The pattern chooser: shows a bitmap at its own size and lets the user pick another one.
#pragma once

#include <QDialog>
#include <string>

class QFileDialog;
class QFrame;
class QLabel;
class QPushButton;

namespace zolt {

class PatternChooser : public QDialog {
  Q_OBJECT
 public:
  explicit PatternChooser(QWidget* parent = nullptr);
  ~PatternChooser() override;

  // The two texts handed over by the settings dialog (Shift-JIS paths).
  void SetStartDir(const std::string& dir) { startDir_ = dir; }
  const std::string& StartDir() const { return startDir_; }
  void SetFileName(const std::string& name) { fileName_ = name; }
  const std::string& FileName() const { return fileName_; }

  void showPatternPicture();
  void onChooseClicked();

  QFrame* pictureBevel;
  QLabel* patternPicture;
  QPushButton* chooseButton;
  QPushButton* okButton;
  QPushButton* cancelButton;
  // The file dialog, made on its first use: a file dialog costs start-up time and memory,
  // and most runs never open it.
  QFileDialog* fileDialog();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool LoadPicture(const std::string& path);
  QFileDialog* fileDialog_ = nullptr;
  std::string startDir_;
  std::string fileName_;
};

// Opens the chooser at startDir with patternFile; with OK patternFile becomes the chosen
// name and the result is true, with Cancel patternFile stays as it was.
bool ChoosePatternFile(PatternChooser& chooser, const std::string& startDir,
                       std::string& patternFile);

}  // namespace zolt
