// The cases of the remote change and the delete, run twice: on ChangeRemoteDestination and
// DeleteRemoteLine themselves (remote_change_test.cpp), and through the LAN dialog's buttons
// 行先変更 and 行削除 with the fields typed into (LanDialogTest.cpp), so that what is tested
// is what the program runs. Handles and destinations are UTF-8 as they are typed; files and
// messages are the Shift-JIS bytes the program writes and shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sjis.h"

namespace zolt::test {

// The handle of the PC that makes the change.
inline constexpr const char* kOwnHandle = "me";
// The name another PC gave the presence file; the program asks for "FOLLOWME.DAT".
inline constexpr const char* kSharedFileName = "FollowMe.DAT";
// What the return-time dialog answers when it is asked and OK is pressed.
inline constexpr int kAnsweredHour = 14;
inline constexpr int kAnsweredMinute = 5;

struct RemoteChangeCase {
  std::string name;
  std::optional<std::string> fileBefore;  // nothing: there is no presence file
  std::string handle;
  std::string destination;
  bool withReturnTime = false;
  bool returnTimeOk = true;
  // What comes of it.
  bool returnTimeAsked = false;
  std::vector<std::string> messages;  // one beep before each
  std::optional<std::string> fileAfter;
  std::optional<std::size_t> lineIndex;  // the line written; nothing: none was
};

inline std::vector<RemoteChangeCase> RemoteChangeCases() {
  const std::string start = "XAB:1\r\nAB:old@ 9:00\r\nC:x\r\n";
  const std::string canteenAt = "AB:" + std::string(Sjis("食堂")) + "@14:05";
  const std::string meditating = "AB:" + std::string(Sjis("$ただいま瞑想中"));
  const std::string own = Sjis("あなた（リモート先）のハンドルを指定してください");
  const std::string blank = Sjis("正しい LAN ハンドルを指定してください");
  return {
      {"the own handle", start, kOwnHandle, "食堂", true, true, false, {own}, start, {}},
      {"a handle of blanks", start, "　 　", "食堂", false, true, false, {blank}, start, {}},
      {"the return time cancelled", start, "AB", "食堂", true, false, true, {}, start, {}},
      // The line of XAB is not the line of AB; the old return time goes.
      {"replaced in place",
       start,
       "AB",
       "食堂",
       true,
       true,
       true,
       {},
       "XAB:1\r\n" + canteenAt + "\r\nC:x\r\n",
       1},
      {"appended after lines that only begin or end like it",
       "XAB:1\r\nABC:2\n",
       "AB",
       "食堂",
       true,
       true,
       true,
       {},
       "XAB:1\r\nABC:2\r\n" + canteenAt + "\r\n",
       2},
      {"an empty file takes the line as its only one",
       "",
       "AB",
       "食堂",
       true,
       true,
       true,
       {},
       canteenAt + "\r\n",
       0},
      {"the first of two lines, without a return time",
       "AB:first\r\nAB:second\r\n",
       "AB",
       "$ただいま瞑想中",
       false,
       true,
       false,
       {},
       meditating + "\r\nAB:second\r\n",
       0},
      {"a missing file is not created",
       std::nullopt,
       "AB",
       "食堂",
       false,
       true,
       false,
       {Sjis("行先は変更できませんでした\rフォローミーＤＩＲを設定し直してください")},
       std::nullopt,
       {}},
  };
}

struct RemoteDeleteCase {
  std::string name;
  std::optional<std::string> fileBefore;
  std::string handle;
  bool answerYes = true;
  // What comes of it.
  std::vector<std::string> questions;  // caption "|" text
  std::vector<std::string> messages;   // one beep before each
  std::optional<std::string> fileAfter;
  bool written = false;  // the dialog shows the file's lines as written
};

inline std::vector<RemoteDeleteCase> RemoteDeleteCases() {
  const std::string start = "SYS:ROSTER #01\r\nXAB:1\r\nAB:2\r\nCD:3\r\nAB:4\r\n";
  const std::string question = Sjis("行の削除|「AB」の行をフォローミーファイルから削除しますか？");
  return {
      {"an empty handle",
       start,
       "",
       true,
       {},
       {Sjis("正しい LAN ハンドルを指定してください")},
       start,
       false},
      {"No leaves the file alone", start, "AB", false, {question}, {}, start, false},
      // Only the first line of the handle goes; the others keep their order.
      {"Yes removes the first line of the handle",
       start,
       "AB",
       true,
       {question},
       {},
       "SYS:ROSTER #01\r\nXAB:1\r\nCD:3\r\nAB:4\r\n",
       true},
      {"a handle without a line leaves the file as it is",
       start,
       "ZZ",
       true,
       {Sjis("行の削除|「ZZ」の行をフォローミーファイルから削除しますか？")},
       {},
       start,
       true},
      {"a missing file",
       std::nullopt,
       "AB",
       true,
       {question},
       {Sjis("行は削除できませんでした\rフォローミーＤＩＲを設定し直してください")},
       std::nullopt,
       false},
  };
}

}  // namespace zolt::test
