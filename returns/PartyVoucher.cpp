#include "returns/PartyVoucher.h"

#include "base/QuillonError.h"
#include "db/DbSession.h"
#include "returns/BookValues.h"
#include "returns/CleanText.h"
#include "returns/Omission.h"
#include "returns/PartyLookup.h"
#include "returns/ReturnGenerator.h"

namespace quillon {

std::int64_t VoucherNumber(const Recordset& row, const QString& voucherName) {
    const std::optional<std::int64_t> number = WholeNumber(row, QStringLiteral("vn"), voucherName);
    if (!number)
        throw QuillonError(94, QStringLiteral("Books"),
                           QStringLiteral("A %1 of the month has no voucher number.").arg(voucherName));
    return *number;
}

std::optional<PartyVoucher> VoucherWithParty(ReturnGenerator& generator, const Recordset& row,
                                             std::int64_t voucher, const QString& accountColumn) {
    const QString what = QStringLiteral("Voucher %1").arg(voucher);
    const std::optional<std::int64_t> account = WholeNumber(row, accountColumn, what);
    PartyVoucher found;
    found.number = CleanText(TextOf(row, QStringLiteral("b_no")));
    found.dateText = DateText(DateOf(row, QStringLiteral("bill_date")));

    const PartyLookup party =
        LookupParty(generator.context().session, account, PartyScope::InStateOnly);
    switch (party.status) {
    case PartyLookup::OutOfState:
        return std::nullopt;
    case PartyLookup::NoAccount:
        generator.report(MissingAccountText(generator.kind(), found.number, found.dateText, account));
        return std::nullopt;
    case PartyLookup::Found:
        break;
    }
    found.selTin = party.selTin;
    found.selName = party.selName;
    return found;
}

} // namespace quillon
