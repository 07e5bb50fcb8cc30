// Qt's own file dialog sized to its texts: it sets the widths of its sidebar and of its file
// list's columns from English sample texts ("128.88 GB", "mp3Folder"), so the Japanese and
// longer texts of a real directory ("23 バイト", "平文テキスト文書", "コンピュータ") are cut.
#pragma once

class QFileDialog;

namespace zolt {

// From the dialog's first showing on, its sidebar and columns grow to hold their entries
// (again whenever the listed directory brings longer ones), and the dialog grows to show the
// columns whole, within its screen's available area, until the user sizes it. What the user
// widened is kept, but for the name column, which gives way where the list is too narrow so
// that size, type and date stay in view. Only for the non-native dialog; owned by the dialog.
void FitFileDialogToTexts(QFileDialog& dialog);

}  // namespace zolt
