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
        std::make_shared<const quillon::FileRecord>(record),
        QStringLiteral("The schema accepts at most 2 decimals; the file holds 47.205."));
    rows.addRow(QStringLiteral("Sales Within State"), QString::fromUtf8("Caf\u00e9 plain"));
    EXPECT_EQ(quillon::ErrorListCsv(rows).toStdString(),
              "\xEF\xBB\xBFType,Error,Number,Date,Party,Line,Hint\r\n"
              "Purchase Within State,\"B No.1 Dated:2014-04-05 of ABC, Co omitted\",,,,,\r\n"
              "Purchase Within State,\"<TaxCh> (2) is not valid : \r\nReason :Element 'TaxCh': "
              "\"\"47.205\"\"\n\",\"SG\"\"11\",2014-04-01,\"Sri Ganesh, Pharma\",14,"
              "The schema accepts at most 2 decimals; the file holds 47.205.\r\n"
              "Sales Within State,Caf\xc3\xa9 plain,,,,,\r\n");
}

// A cell that a spreadsheet would run as a formula is written as text; one that merely holds such
// a character is written as it is.
TEST(ErrorListCsvTest, CellsThatWouldRunAsFormulasAreText) {
    const std::pair<const char*, const char*> cells[] = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+91 PHARMA", "'+91 PHARMA"},
        {"-5", "'-5"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTAB", "'\tTAB"},
        {"\rCR", "\"'\rCR\""},
        {"A=B-C", "A=B-C"},
    };
    for (const auto& [party, written] : cells) {
        quillon::ErrorList rows;
        quillon::FileRecord record;
        record.party = QString::fromUtf8(party);
        rows.AddErrorRow(QStringLiteral("e"), std::make_shared<const quillon::FileRecord>(record));
        const QByteArray csv = quillon::ErrorListCsv(rows);
        EXPECT_TRUE(csv.contains(",," + QByteArray(written) + ",0,\r\n")) << party << "\n"
                                                                          << csv.toStdString();
    }
}
