#pragma once

#include "db/WaitLimits.h"

#include <QString>
#include <vector>

namespace quillon {

// The one statement that sets, for the transaction it runs in, every session setting the program
// relies on: read-only, the data file's search path behind the server's catalogue, the formats of
// dates, intervals and numbers, the client encoding, the time zone and the time limits. It runs
// first in every transaction, and again before each list in the same round trip, so that neither
// the shop's environment (libpq sends PG* variables as start-up parameters, which the server
// applies after the connection's own options) nor a function of the data file that changed a
// setting for the session can change what a list reads or how long it may run. Every name in it
// is the catalogue's own, so that it runs the same whatever search path it meets. Its columns
// isolation and read_only say what the transaction is.
QString SessionSettingsStatement(const WaitLimits& limits);

// The settings of that statement which the server reports to the client whenever they change,
// each with the program's value as the server reports it. A row that comes after one of them
// changed, part way through a list, cannot be read as the books hold it.
struct ReportedSetting {
    const char* name;
    const char* value;
};
const std::vector<ReportedSetting>& ReportedSettings();

} // namespace quillon
