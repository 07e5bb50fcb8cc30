// The memo viewer: one memo file as plain text, opened at its newest lines.
#pragma once

#include <QDialog>
#include <string>

#include "platform/text_lines.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace zolt {

class TBtnBottomDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TBtnBottomDlg(QWidget* parent = nullptr);
  ~TBtnBottomDlg() override;

  // Replaces the text of Memo1 with the lines (shown as plain text, never saved).
  void SetMemoLines(const TextLines& lines);
  // Puts the caret at the start of the last line that holds text and scrolls it into view.
  void FormActivate();

  QFrame* Bevel1;
  QPlainTextEdit* Memo1;
  QPushButton* OKBtn;

 protected:
  void showEvent(QShowEvent* event) override;
};

// Steps 3 to 5 of reading a memo file: caption from the name, the text (or the message
// box "ファイル %s は開けません", the old text staying), then the viewer modally.
void ShowMemoFile(TBtnBottomDlg& viewer, const std::string& sjisPath);

}  // namespace zolt
