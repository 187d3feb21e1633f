#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace quillon {

class DbSession;

inline const QString kDefaultTin = QStringLiteral("29000000000");

// A party is in the state when its TIN begins with the state code.
bool IsInState(const QString& selTin);

// The name and the city as a voucher's party is written: cut where together they pass 29
// characters (a name to 20, a city to 9), joined by one space.
QString SelNameOf(const QString& name, const QString& city);

struct PartyLookup {
    enum Status {
        Found,      // selTin and selName hold the party
        OutOfState, // only with InStateOnly: the party's TIN is of another state
        NoAccount,  // the voucher names no account, or one without a ledger_acts row
    };
    Status status = NoAccount;
    QString selTin;
    QString selName;
};

enum class PartyScope { InStateOnly, Any };

// Looks a voucher's party up by its account code on DbRecordset3: its TIN (the default TIN where
// it is not 11 characters long or missing), its name and its city, cleaned of punctuation. A value
// that cannot be read as the books hold it throws UnreadableValue.
PartyLookup LookupParty(DbSession& session, std::optional<std::int64_t> accountCode,
                        PartyScope scope);

} // namespace quillon
