// The password prompt with the visitors' memo: asks for the absence password when the bar is
// interrupted, and keeps the memo log until a right password writes it to the day's file.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zolt {

class PasswordPrompt : public QDialog {
  Q_OBJECT
 public:
  explicit PasswordPrompt(QWidget* parent = nullptr);
  ~PasswordPrompt() override;

  // "開始時刻 " + T, each time the bar is shown.
  void AddStartLine();
  // Before the prompt: the password field emptied, then "================",
  // T + " メッセージ " + N and ">" added to the memo.
  void PreparePrompt(int interruptCount);
  // Shows the dialog modally; returns the text of the password field when it closes (Shift-JIS),
  // cut as the settings dialog cuts the password it stores.
  std::string RunPrompt();
  // After a right password: "終了時刻 " + T and " " added, the day's memo file written and
  // the memo emptied. When the file cannot be written the error text goes to the standard
  // error box, every line stays in the memo (the next right password writes it) and the
  // result is false.
  bool CompleteWithRightPassword(const std::string& memoDir);
  // At program end: a memo that a failed write left, or one a visitor typed that no right
  // password has written yet, goes to the kept memo file (KeepMemo) beside the memo files,
  // in memoDir unless a failed write named its own. True when there was none or it is kept;
  // false with errorText when even that file cannot be written.
  bool KeepUnwrittenMemo(const std::string& memoDir, std::string& errorText);
  // The same at exit(), when no widget may be used any more: the memo's lines as they stood
  // at its last change are kept, and the memo is left as it is.
  bool KeepUnwrittenMemoAtExit(const std::string& memoDir, std::string& errorText);
  // The memo's lines as displayed (a wrapped line gives several), Shift-JIS; the empty line
  // after a final line break is not one.
  std::vector<std::string> MemoLines() const;

  void onActivated();
  void hidePointer();
  void onCancelClicked();
  void onMemoClicked();

  QLabel* passwordLabel;
  QLineEdit* passwordField;
  QPushButton* okButton;
  QPushButton* cancelButton;
  QPushButton* memoButton;
  QPlainTextEdit* memoText;

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void AppendMemoLine(const std::string& sjisLine);
  void ClearMemo();
  std::optional<std::string> unwrittenMemoDir_;  // where the memo failed to be written
  bool memoTyped_ = false;  // a visitor's text in the memo since it was last written
  bool appendingOwnLine_ = false;
  std::vector<std::string> linesToKeep_;  // the memo at its last change, when it is to be kept
  void NoteLinesToKeep();
};

}  // namespace zolt
