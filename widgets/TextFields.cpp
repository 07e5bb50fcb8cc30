#include "widgets/TextFields.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <optional>

#include "platform/HiraganaRequest.h"
#include "platform/sjis.h"
#include "widgets/SafePaste.h"
#include "widgets/SjisByteLimit.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

constexpr int kRefusalShownMs = 3000;

QPointer<QLabel> shownNotice;

bool IsPasswordField(const QObject* object) {
  return object->property("zoltPassword").toBool();
}

// One watch over every guarded field: the focus is one for the whole program, and so is the
// composition of the input method.
class CompositionGuard : public QObject {
 public:
  static CompositionGuard& Instance() {
    static auto* guard = new CompositionGuard(qApp);
    return *guard;
  }

  void Watch(QWidget& field) { field.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* field = qobject_cast<QWidget*>(object);
    if (!field) return false;
    switch (event->type()) {
      case QEvent::InputMethod:
        return InputMethod(*field, *static_cast<QInputMethodEvent*>(event));
      case QEvent::InputMethodQuery: {
        if (!IsPasswordField(field)) return false;
        // Asked of a password field, the input method is told it is off, and text is hidden.
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        for (int bit = 0; bit < 32; ++bit) {
          const auto one = Qt::InputMethodQuery(int(query->queries()) & (1 << bit));
          if (one) query->setValue(one, field->inputMethodQuery(one));
        }
        query->setValue(Qt::ImEnabled, false);
        query->setValue(Qt::ImHints, int(field->inputMethodHints()));
        return true;
      }
      case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
          FinishInField(*field);
        return false;
      }
      case QEvent::FocusIn: {
        // Every field but a password field says what it wants (ibus keeps one state for the
        // program), so that what one field asked for never holds in the next.
        const QVariant kana = field->property("zoltKana");
        if (kana.isValid() && kana.toInt() != int(Kana::AsItIs))
          RequestInputMode(kana.toInt() == int(Kana::Hiragana) ? InputMode::Hiragana
                                                               : InputMode::Direct);
        return false;
      }
      default:
        return false;
    }
  }

 private:
  using QObject::QObject;

  // Returns true when the event is taken away from the field.
  bool InputMethod(QWidget& field, QInputMethodEvent& event) {
    if (IsPasswordField(&field)) return true;  // keys only
    const bool composing = composing_ == &field && !preedit_.isEmpty();
    const QString commit = event.commitString();
    if (!commit.isEmpty() && !composing && IsEcho(field, commit)) {
      // A composition committed again after the user cancelled it, or after it was finished
      // in its own field: the preedit part of the event (if any) still goes to the field.
      cancelled_.clear();
      finished_.clear();
      if (event.preeditString().isEmpty()) return true;
      QInputMethodEvent preeditOnly(event.preeditString(), event.attributes());
      QCoreApplication::sendEvent(&field, &preeditOnly);
      return true;
    }
    if (!event.preeditString().isEmpty()) {
      composing_ = &field;
      preedit_ = event.preeditString();
      cancelled_.clear();
      finished_.clear();
    } else if (composing) {
      if (commit.isEmpty()) {
        // The composition vanished with nothing committed: cancelled (Esc).
        cancelled_ = preedit_;
      } else {
        finished_ = commit;
        finishedIn_ = &field;
      }
      composing_ = nullptr;
      preedit_.clear();
    }
    return false;
  }

  bool IsEcho(const QWidget& field, const QString& commit) const {
    if (!cancelled_.isEmpty() && commit == cancelled_) return true;
    return !finished_.isEmpty() && commit == finished_ && finishedIn_ != &field;
  }

  // The focus leaves a field while a composition is under way in it: the composition is
  // committed there, and the input method is told to forget it, so that it cannot commit it
  // later into whatever field has the focus then.
  void FinishInField(QWidget& field) {
    if (composing_ != &field || preedit_.isEmpty()) return;
    const QString text = preedit_;
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(&field, &commit);
    finished_ = text;
    finishedIn_ = &field;
    QGuiApplication::inputMethod()->reset();
  }

  QPointer<QWidget> composing_;
  QString preedit_;
  QString cancelled_;
  QString finished_;
  QPointer<QWidget> finishedIn_;
};

void Guard(QWidget& field, Kana kana) {
  field.setProperty("zoltKana", int(kana));
  CompositionGuard::Instance().Watch(field);
  TakePastesSafely(field);
}

// Characters with no code are taken out of whatever went into the memo, however it came
// (keys, the input method, a paste, a drop).
void RefuseUncodable(QPlainTextEdit& memo) {
  QTextDocument* document = memo.document();
  QObject::connect(document, &QTextDocument::contentsChange, &memo,
                   [&memo, document](int position, int, int added) {
                     if (added <= 0) return;
                     QTextCursor range(document);
                     range.setPosition(position);
                     range.setPosition(std::min(position + added, document->characterCount() - 1),
                                       QTextCursor::KeepAnchor);
                     // selectedText gives line breaks as U+2029, Shift+Enter's as U+2028.
                     QString inserted = range.selectedText();
                     QString refused;
                     WithoutUncodable(QString(inserted)
                                          .replace(QChar::ParagraphSeparator, u'\n')
                                          .replace(QChar::LineSeparator, u'\n'),
                                      refused);
                     if (refused.isEmpty()) return;
                     for (qsizetype i = 0; i < refused.size();) {
                       const qsizetype length = refused[i].isHighSurrogate() ? 2 : 1;
                       inserted.remove(refused.mid(i, length));
                       i += length;
                     }
                     range.insertText(inserted.replace(QChar::ParagraphSeparator, u'\n'));
                     TellRefused(memo, refused);
                   });
}

}  // namespace

QString RefusedCharsText(const QString& refused) {
  QString quoted;
  for (qsizetype i = 0; i < refused.size();) {
    const bool pair = refused[i].isHighSurrogate() && i + 1 < refused.size();
    const QString one = refused.mid(i, pair ? 2 : 1);
    // The code point too: the desktop's fonts often have no glyph for such a character.
    quoted +=
        u'「' + one + u'」' +
        QStringLiteral("(U+%1)").arg(one.toUcs4().value(0), 4, 16, QLatin1Char('0')).toUpper();
    i += pair ? 2 : 1;
  }
  static const QString unusable = UiText("は使えない文字です");
  return quoted + unusable;
}

namespace {

bool IsMasked(const QWidget& field) {
  const auto* edit = qobject_cast<const QLineEdit*>(&field);
  return IsPasswordField(&field) || (edit && edit->echoMode() != QLineEdit::Normal);
}

// Gets the notice out of the way as soon as the user reaches for what it covers: a press of
// a mouse button anywhere, or the pointer coming over it.
class NoticeWatch : public QObject {
 public:
  static NoticeWatch& Instance() {
    static auto* watch = new NoticeWatch(qApp);
    return *watch;
  }

  void Follow(QLabel* notice) {
    if (!installed_) qApp->installEventFilter(this);
    installed_ = true;
    if (!pointer_.isActive()) pointer_.start();
    notice_ = notice;
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (notice_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
      notice_->hide();
    return false;
  }

 private:
  explicit NoticeWatch(QObject* parent) : QObject(parent) {
    pointer_.setInterval(100);
    connect(&pointer_, &QTimer::timeout, this, [this] {
      if (!notice_ || !notice_->isVisible()) {
        pointer_.stop();
        return;
      }
      if (notice_->rect().contains(notice_->mapFromGlobal(QCursor::pos()))) notice_->hide();
    });
  }

  QPointer<QLabel> notice_;
  QTimer pointer_;
  bool installed_ = false;
};

// The places of the window's controls other than the field (and what holds it).
QList<QRect> OtherControls(const QWidget& field, const QWidget& window) {
  QList<QRect> controls;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus || w->isWindow()) continue;
    if (w == &field || w->isAncestorOf(&field) || field.isAncestorOf(w)) continue;
    controls.append(QRect(w->mapTo(&window, QPoint(0, 0)), w->size()));
  }
  return controls;
}

// Inside the window, under the field or above it, where it covers no other control (a
// click meant for one still gets there); where there is no such place, under the caret.
QPoint NoticePlace(const QWidget& field, const QWidget& window, QSize size) {
  const QRect caret = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const int caretX = caret.isValid() ? std::clamp(caret.left(), 0, field.width()) : 0;
  const QPoint topLeft = field.mapTo(&window, QPoint(0, 0));
  const QList<QRect> controls = OtherControls(field, window);
  std::optional<QPoint> first;
  for (const int y : {topLeft.y() + field.height(), topLeft.y() - size.height()}) {
    for (const int x :
         {topLeft.x() + caretX, topLeft.x(), topLeft.x() + field.width() - size.width()}) {
      const QPoint place(std::clamp(x, 0, std::max(0, window.width() - size.width())),
                         std::clamp(y, 0, std::max(0, window.height() - size.height())));
      const QRect area(place, size);
      if (area.intersects(QRect(topLeft, field.size()))) continue;
      if (!first) first = place;
      if (std::none_of(controls.begin(), controls.end(),
                       [&area](const QRect& control) { return control.intersects(area); }))
        return place;
    }
  }
  return first.value_or(QPoint(
      std::clamp(topLeft.x() + caretX, 0, std::max(0, window.width() - size.width())),
      std::clamp(topLeft.y() + field.height(), 0, std::max(0, window.height() - size.height()))));
}

}  // namespace

// A label of our own in the look of a tooltip: Qt's tooltip hides at the next key press or
// release, which would take the notice away before it is read (the release of the very key
// that was refused comes a moment later). A child of the field's window, so that it stays
// inside it, and transparent for the mouse, so that a click meant for what lies under it
// gets there.
void TellInField(QWidget& field, const QString& text) {
  QApplication::beep();
  delete shownNotice;
  QWidget* window = field.window();
  auto* notice = new QLabel(window);
  shownNotice = notice;
  notice->setObjectName(QStringLiteral("RefusalNotice"));
  notice->setAttribute(Qt::WA_TransparentForMouseEvents);
  notice->setFocusPolicy(Qt::NoFocus);
  notice->setTextFormat(Qt::PlainText);
  notice->setText(text);
  notice->setPalette(QToolTip::palette());
  notice->setFont(QToolTip::font());
  notice->setForegroundRole(QPalette::ToolTipText);
  notice->setBackgroundRole(QPalette::ToolTipBase);
  notice->setAutoFillBackground(true);
  notice->setFrameStyle(QFrame::Box | QFrame::Plain);
  notice->setMargin(2);
  notice->adjustSize();
  if (notice->width() > window->width()) {
    notice->setWordWrap(true);
    notice->setFixedWidth(window->width());
    notice->adjustSize();
  }
  notice->move(NoticePlace(field, *window, notice->size()));
  notice->raise();
  notice->show();
  NoticeWatch::Instance().Follow(notice);
  QTimer::singleShot(kRefusalShownMs, notice, &QObject::deleteLater);
}

void TellRefused(QWidget& field, const QString& refused) {
  // A masked field never shows what was typed into it, not even what it refused.
  static const QString masked = UiText("使えない文字です");
  TellInField(field, IsMasked(field) ? masked : RefusedCharsText(refused));
}

void TellCut(QWidget& field, std::size_t maxBytes, const QString& cut) {
  QString limit = QString::number(qulonglong(maxBytes));
  for (QChar& c : limit) c = QChar(c.unicode() - u'0' + 0xFF10);  // full-width digits
  QString text = limit + UiText("バイトまでです");
  if (!IsMasked(field) && !cut.isEmpty()) {
    constexpr int kShownChars = 12;
    QString shown = cut.left(kShownChars);
    if (shown.size() < cut.size()) shown += u'…';
    text += UiText("：「") + shown + UiText("」は入りません");
  }
  TellInField(field, text);
}

QString RefusalShown() {
  return shownNotice && shownNotice->isVisible() ? shownNotice->text() : QString();
}

void MakeSjisField(QLineEdit& edit, std::size_t maxBytes, Kana kana) {
  LimitSjisBytes(edit, maxBytes);
  Guard(edit, kana);
}

void MakeSjisField(QComboBox& box, std::size_t maxBytes, Kana kana) {
  if (QLineEdit* edit = box.lineEdit()) LimitSjisBytes(*edit, maxBytes);
  Guard(box, kana);
}

void MakeSjisField(QPlainTextEdit& memo, Kana kana) {
  RefuseUncodable(memo);
  Guard(memo, kana);
}

void MakeDirectInputField(QWidget& field) {
  Guard(field, Kana::Direct);
}

void MakePasswordField(QLineEdit& edit, std::size_t maxBytes) {
  // No text of maxBytes Shift-JIS bytes has more characters.
  edit.setMaxLength(int(maxBytes));
  LimitSjisBytes(edit, maxBytes);
  edit.setEchoMode(QLineEdit::Password);
  edit.setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
  edit.setAttribute(Qt::WA_InputMethodEnabled, false);
  edit.setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                           Qt::ImhNoAutoUppercase | Qt::ImhLatinOnly);
  edit.setProperty("zoltPassword", true);
  Guard(edit, Kana::AsItIs);
}

}  // namespace zolt
