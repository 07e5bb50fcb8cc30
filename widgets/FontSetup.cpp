#include "widgets/FontSetup.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <algorithm>

#include "platform/sjis.h"
#include "platform/text_lines.h"

namespace zolt {
namespace {

// Installed faces by the names asked for (InstalledFace).
QHash<QString, QString>& KnownFaces() {
  static QHash<QString, QString> known;
  return known;
}

// The face names the settings file stores, and the installed faces that stand in for them;
// "System" is the desktop font.
struct Substitution {
  const char* face;
  const char* installed;
};
constexpr Substitution kSubstitutions[] = {
    {"ＭＳ 明朝", "IPAMincho"},   {"ＭＳ ゴシック", "IPAGothic"}, {"Century Gothic", "URW Gothic"},
    {"Arial", "Liberation Sans"}, {"Small Fonts", "DejaVu Sans"}, {"System", nullptr}};

}  // namespace

void RegisterFontSubstitutions() {
  QString desktopFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  if (desktopFamily.isEmpty() || desktopFamily == QLatin1String("System")) {
    desktopFamily = QStringLiteral("DejaVu Sans");
  }
  for (const Substitution& s : kSubstitutions) {
    QFont::insertSubstitution(QString::fromUtf8(s.face),
                              s.installed ? QString::fromUtf8(s.installed) : desktopFamily);
  }
  KnownFaces().clear();  // a face asked for before stands for its substitute now
}

QStringList SubstitutedFaces() {
  QStringList faces;
  for (const Substitution& s : kSubstitutions) faces << QString::fromUtf8(s.face);
  return faces;
}

// Naming the substitute directly gives the same font and spares the font matcher a fallback
// search for each writing system of a name it does not know, which costs several
// milliseconds the first time a face is used.
QString InstalledFace(const QString& face) {
  // Asked at every showing of the bar, and the list of families is not cheap to make; the
  // fonts installed do not change while the program runs.
  QHash<QString, QString>& known = KnownFaces();
  const auto cached = known.constFind(face);
  if (cached != known.constEnd()) return *cached;
  const QString substitute = QFont::substitute(face);
  if (substitute.compare(face, Qt::CaseInsensitive) == 0) return face;
  const QStringList families = QFontDatabase::families();
  QString installed = face;
  if (!families.contains(face, Qt::CaseInsensitive)) {
    // A family may carry its foundry: "URW Gothic [UKWN]".
    const auto found = std::find_if(families.begin(), families.end(), [&](const QString& f) {
      const qsizetype foundry = f.indexOf(QLatin1String(" ["));
      return QStringView(f).left(foundry).compare(substitute, Qt::CaseInsensitive) == 0;
    });
    if (found != families.end()) installed = *found;
  }
  known.insert(face, installed);
  return installed;
}

QFont QFontOf(const FontSpec& record) {
  QFont font;
  if (!record.face.empty()) font.setFamily(InstalledFace(QStringFromSjis(record.face)));
  font.setPointSize(record.size > 0 ? record.size : 1);
  font.setBold(record.bold);
  font.setItalic(record.italic);
  return font;
}

QFont QFontOf(const FontSpec& record, int pixelSize) {
  QFont font = QFontOf(record);
  font.setPixelSize(pixelSize);
  return font;
}

FontSpec FontSpecFromFont(const QFont& font, int32_t color) {
  return FontSpec{CutWholeChars(SjisFromQString(font.family()), kMaxLineBytes),
                  int16_t(std::max(font.pointSize(), 1)), color, font.bold(), font.italic()};
}

}  // namespace zolt
