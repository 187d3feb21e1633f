#pragma once

#include <QString>
#include <cstdint>

namespace quillon {

// A whole number as it is joined into a query: plain decimal. Only numbers are ever joined into a
// query, never a text from the books.
inline QString SqlNumber(std::int64_t number) {
    return QString::number(number);
}

} // namespace quillon
