// Captions of our own windows: Japanese literals written in UTF-8, taken through the one
// CP932 conversion so that every caption is a text the system could store.
#pragma once

#include <QString>

#include "platform/sjis.h"

namespace zolt {

inline QString UiText(const char* utf8) {
  return QStringFromSjis(Sjis(utf8));
}

}  // namespace zolt
