#pragma once

#include <QString>

namespace quillon {

// The text without any of ASCII's 32 punctuation characters; letters, digits, spaces and every
// other character stay, and no gap is closed ("M/s. A-1 (Pharma)" gives "Ms A1 Pharma").
QString CleanText(const QString& text);

} // namespace quillon
