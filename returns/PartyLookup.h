#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace quillon {

class Recordset;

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
    // What of a found party is written by default because the books hold nothing for it (a null
    // TIN, name, city, or a city code without a city row), each as the error list says it.
    QStringList defaulted;
};

enum class PartyScope { InStateOnly, Any };

// The SQL that joins a voucher's party to each row of a list: the first ledger_acts row of the
// account code (the one a look-up by that code returns: the first in the table's physical order)
// and the first city row of its city code. PartyColumns names what it adds to the select list.
QString PartyJoin(const QString& accountExpression);
extern const QString kPartyColumns;

// The party of the current row of a list joined with PartyJoin: its TIN (the default TIN where it
// is not 11 characters long or missing), its name and its city, cleaned of punctuation, and what
// of it the books leave null and is written by default. A value that cannot be read as the books
// hold it throws UnreadableValue.
PartyLookup PartyOf(const Recordset& row, PartyScope scope);

} // namespace quillon
