/*
 * Runs one April generation over books with awkward values, then validates each written file again
 * from disk and compares the error texts of the two checks. GenerateReturns puts the rows of all
 * returns into one shared list, so those of a single return are picked out by caption, while the
 * second check gets a fresh list per file. SelectDataFile has to come first, since it fills the
 * company whose TIN and starting year go into the request.
 */
#include "db/CompanyRecord.h"
#include "returns/ReturnKind.h"
#include "returns/ReturnPaths.h"
#include "run/GenerationRun.h"
#include "support/AprilMonth.h"
#include "support/ReturnFixture.h"
#include "validation/XmlValidation.h"

using namespace quillon;

// The rows of the records validated as they were written are those of the written files checked
// afterwards, text for text: on the April month and on values that need escaping, references or
// spaces, and on empty ones.
TEST(ValidationAsWrittenTest, TheSameRowsAsCheckingTheWrittenFiles) {
    TestDataFile books(QStringLiteral("aswritten"));
    april::Load(books);
    books.exec(QStringLiteral("insert into ledger_acts values (301, E'R&D <Caf\\u00e9>\\tPharma %1', 1, '29400099999');\n"
                              "insert into daybok (vno, vdate, v_type, pur_bill_no, bill_dt, pur_act, recact, amount) "
                              "values (900, '2014-04-30', 'PR', '', '2014-04-30', 301, 16, 12.345),"
                              "(901, '2014-04-30', 'PR', E'x\\u0001y', NULL, 301, 16, 100)")
                   .arg(QString::fromUtf8("\U0001F600")));
    QTemporaryDir program;
    InstallSampleSchemas(program.path());
    DbSession session{TestPassword()};
    CompanySelection company;
    RecordingMessages messages;
    SelectDataFile(session, books.name(), company, messages);
    ErrorList errors;
    const RunResult result = GenerateReturns(
        session, {4, books.name(), company.companyTin, company.startDate.year(), program.path()}, errors, messages);

    // Matched with result.files by index, so the order has to be that of the run's files.
    const ReturnKind* kinds[] = {&PurchaseReturn(), &DebitNoteReturn(), &SalesReturn(), &CreditNoteReturn()};
    for (int i = 0; i < 4; ++i) {
        ASSERT_FALSE(result.files[i].path.isEmpty());
        QStringList fromRun;
        // The shared list also holds rows for omitted bills; the leading '<' keeps only the
        // validation rows.
        for (const ErrorList::Row& row : errors.rows())
            if (row.type == kinds[i]->sectionCaption && row.error.startsWith('<'))
                fromRun << row.error;
        ErrorList checked;
        IsXMLValid(result.files[i].path, SchemaPath(program.path(), *kinds[i]), kinds[i]->recordElement, checked);
        QStringList fromFile;
        for (const ErrorList::Row& row : checked.rows())
            fromFile << row.error;
        EXPECT_EQ(fromRun.join("\n").toStdString(), fromFile.join("\n").toStdString()) << kinds[i]->fileBaseName.toStdString();
        EXPECT_EQ(result.files[i].valid, fromFile.isEmpty());
    }
}
