// The memo viewer: one memo file as plain text, opened at its newest lines.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "core/share_worker.h"
#include "platform/text_lines.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace zolt {

class MemoViewer : public QDialog {
  Q_OBJECT
 public:
  explicit MemoViewer(QWidget* parent = nullptr);
  ~MemoViewer() override;

  // Replaces the text of the memo with the lines (shown as plain text, never saved).
  void SetMemoLines(const TextLines& lines);
  // Puts the caret at the start of the last line that holds text and scrolls it into view.
  void showLastLine();
  // Reads the memo file on the viewer's worker (a huge file, a slow share) and gives its lines
  // to the memo, or the message box, when they come; a later load supersedes an earlier one.
  void StartLoad(const std::string& sjisPath);
  // Whether the last load has been taken (shown or reported).
  bool LoadTaken() const { return loadTaken_; }

  QFrame* memoBevel;
  QPlainTextEdit* memoText;
  QPushButton* okButton;

 Q_SIGNALS:
  void LoadCame();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void TakeLoad(uint64_t load, bool read, const TextLines& lines, const std::string& message);
  std::unique_ptr<ShareWorker> reader_;
  uint64_t loads_ = 0;
  bool loadTaken_ = true;
};

// Steps 3 to 5 of reading a memo file: caption from the name, the text (or the message
// box "ファイル %s は開けません", the old text staying), then the viewer modally. The file is
// read off the GUI thread; a read that takes longer than a second fills the viewer once
// it is up.
void ShowMemoFile(MemoViewer& viewer, const std::string& sjisPath);

}  // namespace zolt
