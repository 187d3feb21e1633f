#include "cli/CliReport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace quillon;

namespace {

QByteArray Written(const auto& report) {
    QByteArray text;
    WriteJson(report, [&text](const QByteArray& part) { text += part; });
    return text;
}

ErrorRowSpool Rows(int count) {
    auto record = std::make_shared<FileRecord>();
    record->kind = QStringLiteral("purchase");
    record->number = QStringLiteral("B1");
    record->line = 7;
    const QList<ErrorList::Row> rows = {
        {QStringLiteral("Purchase Within State"), QStringLiteral("<NetVal> (7) is not valid"),
         record, QStringLiteral("The schema accepts at most 2 decimals.")},
        // texts of the books that look like the report's own lines
        {QStringLiteral("Sales"), QStringLiteral("\n    \"errors\": \"\x01rows\"\t\"é\""), nullptr},
        {QStringLiteral("Credit Note"), QStringLiteral("x\n    ],"), nullptr},
    };
    ErrorRowSpool spool;
    for (const ErrorList::Row& row : rows.mid(0, count))
        spool.add(row);
    return spool;
}

} // namespace

// The report written in parts, row by row, is the whole document's text byte for byte, with no
// row, one, or several, whatever the rows' texts hold.
TEST(CliJsonTest, WrittenRowByRowIsTheWholeDocument) {
    for (int count : {0, 1, 3}) {
        CliOutcome run;
        run.dataFile = QStringLiteral("shop");
        run.month = 4;
        run.errors = Rows(count);
        run.messages = {QStringLiteral("a message")};
        EXPECT_EQ(Written(run), JsonText(JsonObject(run))) << count << " rows of a run";
        CheckReport check;
        check.errors = Rows(count);
        EXPECT_EQ(Written(check), JsonText(JsonObject(check))) << count << " rows of a check";
    }
}
