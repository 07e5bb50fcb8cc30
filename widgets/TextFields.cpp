#include "widgets/TextFields.h"

#include <QApplication>
#include <QComboBox>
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

#include "platform/HiraganaRequest.h"
#include "platform/sjis.h"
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
      case QEvent::FocusIn:
        if (field->property("zoltHiragana").toBool()) RequestHiragana();
        return false;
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
  field.setProperty("zoltHiragana", kana == Kana::Hiragana);
  CompositionGuard::Instance().Watch(field);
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

// A label of our own in the look of a tooltip: Qt's tooltip hides at the next key press or
// release, which would take the notice away before it is read (the release of the very key
// that was refused comes a moment later).
void TellRefused(QWidget& field, const QString& refused) {
  QApplication::beep();
  delete shownNotice;
  auto* notice = new QLabel(field.window(), Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
  shownNotice = notice;
  notice->setObjectName(QStringLiteral("RefusalNotice"));
  notice->setTextFormat(Qt::PlainText);
  notice->setText(RefusedCharsText(refused));
  notice->setPalette(QToolTip::palette());
  notice->setFont(QToolTip::font());
  notice->setForegroundRole(QPalette::ToolTipText);
  notice->setBackgroundRole(QPalette::ToolTipBase);
  notice->setAutoFillBackground(true);
  notice->setFrameStyle(QFrame::Box | QFrame::Plain);
  notice->setMargin(2);
  notice->adjustSize();
  const QRect caret = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  notice->move(field.mapToGlobal(QPoint(caret.isValid() ? caret.left() : 0, field.height())));
  notice->show();
  QTimer::singleShot(kRefusalShownMs, notice, &QObject::deleteLater);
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
