#pragma once

#include <QString>

namespace quillon {

// The condition that a date column falls in a month of the year (any year, as the books have
// always been read), in a form the server's planner can use: the month's own dates in the
// financial year beginning in April of startYear are a range, and only dates outside that year
// are tested by their month. The two parts together hold exactly the dates of that month.
QString InMonth(const QString& column, int month, int startYear);

} // namespace quillon
