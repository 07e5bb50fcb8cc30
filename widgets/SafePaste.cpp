/*
 * Takes over the paste actions of guarded text fields. One event filter, shared by the fields,
 * catches the paste keys, the middle button and the context menu, and leads them all to Paste,
 * which fetches the text and inserts it at the caret or over the selection. PastedText chooses the
 * source: Qt's clipboard for the program's own text or without X11, otherwise the separate
 * selection reader. Where no text comes back, the field is left alone.
 */
#include "widgets/SafePaste.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

#include "platform/SelectionText.h"
#include "platform/X11Connection.h"

namespace zolt {
namespace {

std::optional<QString> PastedText(QClipboard::Mode mode) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Our own text is served by this very thread: asked over X, it would wait for itself.
  // Where there is no X server (offscreen), the clipboard is the program's own.
  const bool own =
      mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection();
  if (own || !QtIsOnX11()) return clipboard->text(mode);
  return ReadSelectionText(mode == QClipboard::Clipboard ? Selection::Clipboard
                                                         : Selection::Primary);
}

// Events may arrive at the edit itself or at the box around it, so both lead to the same edit. A
// combo box that is not editable gives null.
QLineEdit* LineEditOf(QObject* object) {
  if (auto* edit = qobject_cast<QLineEdit*>(object)) return edit;
  if (auto* box = qobject_cast<QComboBox*>(object)) return box->lineEdit();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(object)) return spin->findChild<QLineEdit*>();
  return nullptr;
}

QPlainTextEdit* PlainTextEditOf(QObject* object) {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(object)) return memo;
  // Mouse events of a text edit reach its viewport, whose parent is the memo.
  if (object->isWidgetType()) return qobject_cast<QPlainTextEdit*>(object->parent());  // viewport
  return nullptr;
}

void Paste(QObject* target, QClipboard::Mode mode) {
  // Held weakly, so that a field destroyed during the read is not touched afterwards.
  QPointer<QObject> alive(target);
  const std::optional<QString> text = PastedText(mode);
  if (!alive || !text || text->isEmpty()) return;
  if (QLineEdit* edit = LineEditOf(target)) {
    // insert and insertPlainText also change a read-only field, so that is checked here.
    if (!edit->isReadOnly()) edit->insert(*text);
  } else if (QPlainTextEdit* memo = PlainTextEditOf(target)) {
    if (!memo->isReadOnly()) memo->insertPlainText(*text);
  }
}

class PasteGuard : public QObject {
 public:
  static PasteGuard& Instance() {
    // Made at the first guarded field and owned by the application, which must exist by then.
    static auto* guard = new PasteGuard(qApp);
    return *guard;
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
        Paste(object, QClipboard::Clipboard);
        // Taking the event keeps the field from running its own paste as well.
        return true;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection())
          return false;
        // The caret moves to the click first, since Paste inserts at the caret.
        if (QLineEdit* edit = LineEditOf(object)) {
          edit->setCursorPosition(edit->cursorPositionAt(static_cast<QMouseEvent*>(event)->pos()));
        } else if (QPlainTextEdit* memo = PlainTextEditOf(object)) {
          memo->setTextCursor(memo->cursorForPosition(static_cast<QMouseEvent*>(event)->pos()));
        }
        Paste(object, QClipboard::Selection);
        return true;
      case QEvent::ContextMenu:
        return ContextMenu(object, *static_cast<QContextMenuEvent*>(event));
      default:
        return false;
    }
  }

 private:
  using QObject::QObject;

  // The field's own menu, with its paste taking our path.
  static bool ContextMenu(QObject* object, QContextMenuEvent& event) {
    QMenu* menu = nullptr;
    // Only the edit itself is matched here, not the combo or spin box around it; an event on the
    // box returns false below and takes its usual course.
    if (QLineEdit* edit = qobject_cast<QLineEdit*>(object)) {
      menu = edit->createStandardContextMenu();
    } else if (QPlainTextEdit* memo = PlainTextEditOf(object)) {
      menu = memo->createStandardContextMenu(event.pos());
    }
    if (!menu) return false;
    for (QAction* action : menu->actions()) {
      if (action->objectName() != QLatin1String("edit-paste")) continue;
      // Without this the built-in paste would still run beside ours and insert the text twice.
      action->disconnect();
      QPointer<QObject> target(object);
      QObject::connect(action, &QAction::triggered, [target] {
        if (target) Paste(target, QClipboard::Clipboard);
      });
    }
    // popup returns at once, so the menu has to delete itself when it closes; the field may be
    // gone before an entry is picked, hence the weak target above.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event.globalPos());
    return true;
  }
};

}  // namespace

// The inner edit is looked up once, here, so a combo box must be editable before the call.
void TakePastesSafely(QWidget& field) {
  PasteGuard& guard = PasteGuard::Instance();
  field.installEventFilter(&guard);  // the keys
  // The mouse: the edit inside a combo or spin box, the viewport of a text edit.
  if (QLineEdit* edit = LineEditOf(&field); edit && edit != &field)
    edit->installEventFilter(&guard);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(&field))
    memo->viewport()->installEventFilter(&guard);
}

}  // namespace zolt
