#include "base/ErrorListCsv.h"

#include "base/ErrorList.h"

#include <gtest/gtest.h>

// Fields with commas, quotes or line breaks are quoted, quotes doubled; text is UTF-8.
TEST(ErrorListCsvTest, EveryRowAsALineOfTwoFields) {
    quillon::ErrorList rows;
    rows.setErrorType(QStringLiteral("Purchase Within State"));
    rows.AddErrorRow(QStringLiteral("B No.1 Dated:2014-04-05 of ABC, Co omitted"));
    rows.AddErrorRow(
        QStringLiteral("<TaxCh> (2) is not valid : \r\nReason :Element 'TaxCh': \"47.205\"\n"));
    rows.addRow(QStringLiteral("Sales Within State"), QString::fromUtf8("Caf\u00e9 plain"));
    EXPECT_EQ(quillon::ErrorListCsv(rows).toStdString(),
              "Type,Error\r\n"
              "Purchase Within State,\"B No.1 Dated:2014-04-05 of ABC, Co omitted\"\r\n"
              "Purchase Within State,\"<TaxCh> (2) is not valid : \r\nReason :Element 'TaxCh': "
              "\"\"47.205\"\"\n\"\r\n"
              "Sales Within State,Caf\xc3\xa9 plain\r\n");
}
