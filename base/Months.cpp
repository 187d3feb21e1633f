/*
 * Keeps one list, built on the first call and returned by reference; its order is the year's, so
 * APR stands at index 0 with number 4.
 */
#include "base/Months.h"

namespace quillon {

const QList<MonthEntry>& MonthEntries() {
    static const QList<MonthEntry> months = {
        {QStringLiteral("APR"), 4},  {QStringLiteral("MAY"), 5},  {QStringLiteral("JUN"), 6},
        {QStringLiteral("JUL"), 7},  {QStringLiteral("AUG"), 8},  {QStringLiteral("SEP"), 9},
        {QStringLiteral("OCT"), 10}, {QStringLiteral("NOV"), 11}, {QStringLiteral("DEC"), 12},
        {QStringLiteral("JAN"), 1},  {QStringLiteral("FEB"), 2},  {QStringLiteral("MAR"), 3},
    };
    return months;
}

} // namespace quillon
