#include "returns/DaybookSums.h"

#include "db/DbSession.h"
#include "db/BookValues.h"
#include "db/SqlNumber.h"

namespace quillon {

DaybookSums SumVoucher(DbSession& session, const QString& voucherType, const QString& accountColumn,
                       std::int64_t voucher) {
    const QString type = QStringLiteral("v_type='") + voucherType + QStringLiteral("'");
    DaybookSums sums;
    session.OpenQuery(session.DbRecordset3, session.DbSql3,
                      QStringLiteral("select coalesce(sum(amount),0) as pur_amt from daybok where ") +
                          type + QStringLiteral(" and vno=") + SqlNumber(voucher) +
                          QStringLiteral(" and (%1=16 or %1=17 or %1=18 or %1=19)").arg(accountColumn));
    sums.basic = AmountOf(session.DbRecordset3, QStringLiteral("pur_amt"), QStringLiteral("amount"));
    session.OpenQuery(session.DbRecordset3, session.DbSql3,
                      QStringLiteral("select coalesce(sum(amount),0) as tax_amt  from daybok where  ") +
                          type + QStringLiteral(" and vno=") + SqlNumber(voucher) +
                          QStringLiteral(" and (%1=20 or %1=21 or %1=22)").arg(accountColumn));
    sums.tax = AmountOf(session.DbRecordset3, QStringLiteral("tax_amt"), QStringLiteral("amount"));
    return sums;
}

} // namespace quillon
