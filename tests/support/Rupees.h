#pragma once

#include "base/Money.h"

#include <ostream>
#include <stdexcept>

// An amount written as the books would hold it, for a test's figures.
inline quillon::Amount Rupees(const char* text) {
    const std::optional<quillon::Amount> amount = quillon::Amount::Read(QByteArrayView(text));
    if (!amount)
        throw std::invalid_argument(text);
    return *amount;
}

namespace quillon {
inline void PrintTo(const Amount& amount, std::ostream* os) {
    *os << amount.plainText().toStdString();
}
} // namespace quillon
