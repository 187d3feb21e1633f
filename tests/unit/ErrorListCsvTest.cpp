#include "base/ErrorListCsv.h"

#include "base/ErrorList.h"

#include <gtest/gtest.h>

// Fields with commas, quotes or line breaks are quoted, quotes doubled; text is UTF-8; a validation
// row gives its record's number, date, party and line.
TEST(ErrorListCsvTest, EveryRowAsALineOfSixFields) {
    quillon::ErrorList rows;
    rows.setErrorType(QStringLiteral("Purchase Within State"));
    rows.AddErrorRow(QStringLiteral("B No.1 Dated:2014-04-05 of ABC, Co omitted"));
    quillon::FileRecord record;
    record.number = QStringLiteral("SG\"11");
    record.date = QStringLiteral("2014-04-01");
    record.party = QStringLiteral("Sri Ganesh, Pharma");
    record.line = 14;
    rows.AddErrorRow(
        QStringLiteral("<TaxCh> (2) is not valid : \r\nReason :Element 'TaxCh': \"47.205\"\n"),
        std::make_shared<const quillon::FileRecord>(record));
    rows.addRow(QStringLiteral("Sales Within State"), QString::fromUtf8("Caf\u00e9 plain"));
    EXPECT_EQ(quillon::ErrorListCsv(rows).toStdString(),
              "Type,Error,Number,Date,Party,Line\r\n"
              "Purchase Within State,\"B No.1 Dated:2014-04-05 of ABC, Co omitted\",,,,\r\n"
              "Purchase Within State,\"<TaxCh> (2) is not valid : \r\nReason :Element 'TaxCh': "
              "\"\"47.205\"\"\n\",\"SG\"\"11\",2014-04-01,\"Sri Ganesh, Pharma\",14\r\n"
              "Sales Within State,Caf\xc3\xa9 plain,,,,\r\n");
}
