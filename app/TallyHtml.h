#pragma once

#include "run/TallyTable.h"

#include <QString>

namespace quillon {

// A file's reconciliation with the books as an HTML table, for the Totals view and the printout.
QString TallyHtml(const TallyTable& table);

// The heading over the four tables.
inline const QString kTallyHeading = QStringLiteral("Reconciliation with the books");

} // namespace quillon
