#pragma once

#include "run/RunChanges.h"

#include <QString>

namespace quillon {

// What a run changed since the last run of the month, as HTML for the Changes view and the
// printout: the line that sums it up, each bill's change under its file's caption, and every
// figure of the summary before and after, the changed ones in bold; under kChangesHeading where
// headed (a paper of its own has it as its title).
QString ChangesHtml(const RunChanges& changes, const QString& dataFile, bool headed = true);

inline const QString kChangesHeading = QStringLiteral("Changes since the last run");

} // namespace quillon
