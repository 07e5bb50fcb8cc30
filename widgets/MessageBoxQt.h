// The program's message boxes: QMessageBox with the application title as caption and the
// text shown as plain text.
#pragma once

#include <QString>
#include <exception>
#include <string>

#include "platform/message_box.h"

class QWidget;

namespace zolt {

// "ＺＯＬＴ", the caption of every message box.
QString MessageBoxCaption();

// Installs the QMessageBox presenter for ShowMessage. The box is modal over the active window.
void InstallMessageBoxPresenter();

// The standard error box: the text of an error that left an event handler (what() of a
// ZoltError is Shift-JIS), with an OK button; the program goes on.
void ShowErrorBox(const std::exception& error, QWidget* parent = nullptr);
void ShowErrorBox(const std::string& sjisText, QWidget* parent = nullptr);

}  // namespace zolt
