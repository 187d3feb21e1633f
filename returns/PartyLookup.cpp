#include "returns/PartyLookup.h"

#include "db/DbSession.h"
#include "db/BookValues.h"
#include "db/SqlNumber.h"
#include "base/Characters.h"
#include "returns/CleanText.h"

namespace quillon {

bool IsInState(const QString& selTin) {
    return selTin.startsWith(QLatin1String("29"));
}

QString SelNameOf(const QString& name, const QString& city) {
    if (CharacterCount(name) + CharacterCount(city) <= 29)
        return name + QLatin1Char(' ') + city;
    return FirstCharacters(name, 20) + QLatin1Char(' ') + FirstCharacters(city, 9);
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
    party.selTin = CharacterCount(tin) == 11 ? tin : kDefaultTin;
    if (scope == PartyScope::InStateOnly && !IsInState(party.selTin)) {
        party.status = PartyLookup::OutOfState;
        return party;
    }
    const QString name = CleanText(TextOf(row, QStringLiteral("name")));

    QString city;
    const std::optional<std::int64_t> cityCode = WholeNumber(row, QStringLiteral("city"));
    if (cityCode) {
        session.OpenQuery(row, session.DbSql3,
                          QStringLiteral("select * from city where code=") + SqlNumber(*cityCode));
        if (!row.eof() && WholeNumber(row, QStringLiteral("code")).value_or(0) != 0)
            city = CleanText(TextOf(row, QStringLiteral("name")));
    }
    party.selName = SelNameOf(name, city);
    party.status = PartyLookup::Found;
    return party;
}

} // namespace quillon
