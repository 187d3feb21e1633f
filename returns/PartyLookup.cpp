#include "returns/PartyLookup.h"

#include "db/DbSession.h"
#include "returns/BookValues.h"
#include "returns/CleanText.h"

namespace quillon {

bool IsInState(const QString& selTin) {
    return selTin.startsWith(QLatin1String("29"));
}

QString SelNameOf(const QString& name, const QString& city) {
    QString partyName = name, partyCity = city;
    if (partyName.size() + partyCity.size() > 29) {
        if (partyName.size() > 20)
            partyName.truncate(20);
        if (partyCity.size() > 9)
            partyCity.truncate(9);
    }
    return partyName + QLatin1Char(' ') + partyCity;
}

PartyLookup LookupParty(DbSession& session, std::optional<std::int64_t> accountCode,
                        PartyScope scope) {
    PartyLookup party;
    if (!accountCode)
        return party;
    Recordset& row = session.DbRecordset3;
    session.OpenQuery(row, session.DbSql3,
                      QStringLiteral("select name,city,tin from ledger_acts where code=") +
                          SqlNumber(*accountCode));
    if (row.eof())
        return party;

    const QString tin = TextOf(row, QStringLiteral("tin"));
    party.selTin = tin.size() == 11 ? tin : kDefaultTin;
    if (scope == PartyScope::InStateOnly && !IsInState(party.selTin)) {
        party.status = PartyLookup::OutOfState;
        return party;
    }
    const QString name = CleanText(TextOf(row, QStringLiteral("name")));

    QString city;
    const std::optional<std::int64_t> cityCode =
        WholeNumber(row, QStringLiteral("city"), QStringLiteral("Account %1").arg(*accountCode));
    if (cityCode) {
        session.OpenQuery(row, session.DbSql3,
                          QStringLiteral("select * from city where code=") + SqlNumber(*cityCode));
        if (!row.eof() && AmountOf(row, QStringLiteral("code")) != 0)
            city = CleanText(TextOf(row, QStringLiteral("name")));
    }
    party.selName = SelNameOf(name, city);
    party.status = PartyLookup::Found;
    return party;
}

} // namespace quillon
