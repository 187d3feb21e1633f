#pragma once

#include <QList>
#include <QString>

namespace quillon {

// The month list of the financial year, April to March: each entry's text and its month number.
struct MonthEntry {
    QString text;
    int number;
};
const QList<MonthEntry>& MonthEntries();

} // namespace quillon
