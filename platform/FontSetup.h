// Font substitutions registered once at start: the faces the settings name, mapped to the
// fonts installed here (IPA, URW, Liberation, DejaVu).
#pragma once

namespace zolt {

void RegisterFontSubstitutions();

}  // namespace zolt
