/*
 * Converts between stored colour integers and QColor. A stored value is either packed RGB, which
 * is unpacked directly, or a system-colour index, which one switch maps to a palette group and
 * role. The colour is then looked up in the application's palette at the time of the call.
 */
#include "widgets/ColorsQt.h"

#include <QGuiApplication>

#include "platform/colors.h"

namespace zolt {
namespace {

// Both halves are needed for a lookup: the same role can have another colour in another group.
struct PaletteEntry {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// Classic system-colour index -> the palette entry that plays its part on this desktop.
PaletteEntry PaletteEntryOfSystemColor(int index) {
  using P = QPalette;
  // Several indexes share an entry, so a role cannot be turned back into its index:
  // kColorBackground, kColorAppWorkspace and kColorBtnShadow all give the active Dark.
  switch (index) {
    case kColorScrollBar:
      return {P::Active, P::Button};
    case kColorBackground:
      return {P::Active, P::Dark};
    case kColorActiveCaption:
      return {P::Active, P::Highlight};
    case kColorInactiveCaption:
      return {P::Inactive, P::Mid};
    case kColorMenu:
      return {P::Active, P::Window};
    case kColorWindow:
      return {P::Active, P::Base};
    case kColorWindowFrame:
      return {P::Active, P::Shadow};
    case kColorMenuText:
      return {P::Active, P::WindowText};
    case kColorWindowText:
      return {P::Active, P::WindowText};
    case kColorCaptionText:
      return {P::Active, P::HighlightedText};
    case kColorActiveBorder:
      return {P::Active, P::Button};
    case kColorInactiveBorder:
      return {P::Inactive, P::Button};
    case kColorAppWorkspace:
      return {P::Active, P::Dark};
    case kColorHighlight:
      return {P::Active, P::Highlight};
    case kColorHighlightText:
      return {P::Active, P::HighlightedText};
    case kColorBtnFace:
      return {P::Active, P::Button};
    case kColorBtnShadow:
      return {P::Active, P::Dark};
    case kColorGrayText:
      // The Disabled group is what sets this apart from ordinary text.
      return {P::Disabled, P::Text};
    case kColorBtnText:
      return {P::Active, P::ButtonText};
    case kColorInactiveCaptionText:
      return {P::Inactive, P::WindowText};
    case kColorBtnHighlight:
      return {P::Active, P::Light};
    case 21:
      return {P::Active, P::Shadow};  // 3-D dark shadow
    case 22:
      return {P::Active, P::Midlight};  // 3-D light
    case 23:
      return {P::Active, P::ToolTipText};  // info text
    case 24:
      return {P::Active, P::ToolTipBase};  // info background
    case 26:
      return {P::Active, P::Link};  // hot-tracked item
    case 27:
      return {P::Active, P::Highlight};  // active caption gradient
    case 28:
      return {P::Inactive, P::Mid};  // inactive caption gradient
    case 29:
      return {P::Active, P::Highlight};  // menu highlight
    case 30:
      return {P::Active, P::Window};  // menu bar
    // An index with no case of its own still gets a usable colour, the button face.
    default:
      return {P::Active, P::Button};
  }
}

}  // namespace

// The group is dropped: for kColorGrayText this returns just Text, and the caller has to pick
// Disabled itself.
QPalette::ColorRole PaletteRoleOfSystemColor(int index) {
  return PaletteEntryOfSystemColor(index).role;
}

QColor ColorOfSystemIndex(int index) {
  PaletteEntry entry = PaletteEntryOfSystemColor(index);
  return QGuiApplication::palette().color(entry.group, entry.role);
}

// The system test comes first because such a value carries an index, not channels.
QColor ColorFromSetting(int32_t value) {
  if (IsSystemColor(value)) return ColorOfSystemIndex(SystemColorIndex(value));
  Rgb rgb = UnpackRgb(value);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

// Alpha is not stored. The result is plain RGB even if the colour came from a system index, so a
// round trip fixes the colour and loses its link to the palette.
int32_t SettingFromColor(const QColor& color) {
  QColor rgb = color.toRgb();
  return PackRgb(uint8_t(rgb.red()), uint8_t(rgb.green()), uint8_t(rgb.blue()));
}

}  // namespace zolt
