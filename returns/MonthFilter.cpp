/*
 * Builds the SQL text that tests a date column against one month.
 */
#include "returns/MonthFilter.h"

#include <QDate>

namespace quillon {

namespace {

QString Literal(const QDate& date) {
    return QLatin1Char('\'') + date.toString(Qt::ISODate) + QStringLiteral("'::pg_catalog.date");
}

} // namespace

QString InMonth(const QString& column, int month, int startYear) {
    const QDate yearStart(startYear, 4, 1);
    // January to March fall in the year after startYear: month 2 with startYear 2016 gives
    // 2017-02-01, month 4 gives 2016-04-01.
    const QDate first(month >= 4 ? startYear : startYear + 1, month, 1);
    return QStringLiteral("(%1>=%2 and %1<%3 or (%1<%4 or %1>=%5) and "
                          "pg_catalog.date_part('month',%1)=%6)")
        .arg(column, Literal(first), Literal(first.addMonths(1)), Literal(yearStart),
             Literal(yearStart.addYears(1)))
        .arg(month);
}

} // namespace quillon
