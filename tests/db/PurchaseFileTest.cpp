/*
 * Runs the purchase file generator over daybok rows and checks the XML it writes, the figures it
 * returns and the errors it reports. A test first puts vouchers, accounts or a changed schema in
 * place, then calls generate(), and then reads the file by its path under the month's folder. The
 * outcome carries the record count, the tax total and the validity, while errors and messages hold
 * what the user would be told. Most vouchers come from purchase(), whose default date lies in
 * April 2014 to match generate()'s default month 4; rows with nulls or unusual accounts are
 * inserted by hand.
 */
#include "returns/PurchaseFile.h"

#include "support/ReturnFixture.h"
#include "support/Rupees.h"

using namespace quillon;

namespace {

// The accounts 1 to 3 used throughout are not inserted here but come with the fixture. The
// expectations rely on 1 being ABC MEDICALS with TIN 29123456789, 2 having the default TIN
// 29000000000, and 3 being of another state.
class PurchaseFileTest : public ReturnFixture {
protected:
    // A purchase voucher: a basic line (recact 16) and a tax line (recact 20).
    void purchase(int vno, const QString& basic, const QString& tax, const QString& billNo = "B1",
                  int party = 1, const QString& vdate = "2014-04-05",
                  const QString& flags = "0, 0") {
        // Each arg() call fills the lowest place markers still open, so the calls must stay in
        // this order: number, then date and bill number, then party, then the amounts and flags.
        // The amounts go in as unquoted text, so 10.125 reaches the server digit for digit. The
        // flags text fills two columns at once, out_state and unact. The bill number stands
        // between quotes, so it must not contain one, and a null number needs an insert of its
        // own.
        books.exec(
            QStringLiteral(
                "insert into daybok (vno, vdate, v_type, bill_no, pur_bill_no, bill_dt, pur_act, "
                "cn_act, recact, amount, out_state, unact) values "
                "(%1, '%2', 'PR', '1', '%3', '%2', %4, 0, 16, %5, %7),"
                "(%1, '%2', 'PR', '1', '%3', '%2', %4, 0, 20, %6, %7)")
                .arg(vno)
                .arg(vdate, billNo)
                .arg(party)
                .arg(basic, tax, flags));
    }

    // The URD figures are copied inside the callback, as soon as the generator returns, so a test
    // can read urd after the call without keeping the outcome.
    ReturnOutcome generate(int month = 4) {
        return generateStaged(month, PurchaseFileKind(), [this](ReturnContext& c) {
            ReturnOutcome outcome = GeneratePurchaseFile(c);
            urd = outcome.urd;
            return outcome;
        });
    }

    // Each call of generate() overwrites it, so it has to be read before the next run.
    UrdFigures urd; // of the last file generated
};

} // namespace

// Rows that must be in or out: the accounts at the edges of the basic (16 to 19) and tax (20 to 22)
// lists, another month, a party whose TIN starts with 2 but is of another state.
TEST_F(PurchaseFileTest, TheRowsThatCountAndThoseThatDoNot) {
    // Voucher 1 has a line just inside and just outside each list. The net value is 100 + 20 = 120
    // from accounts 16 and 19, the tax 3 + 4 = 7 from 20 and 22. Taking in account 15 or 23 would
    // change one of these sums. The TIN 27123456789 shows that more than the first digit is
    // compared, and the DN row that the voucher type counts too.
    books.exec("insert into ledger_acts values (4, 'Gujarat Pharma', 1, '27123456789');\n"
               "insert into daybok (vno, vdate, v_type, pur_bill_no, bill_dt, pur_act, recact, "
               "amount) values "
               "(1, '2014-04-05', 'PR', 'EDGES', '2014-04-05', 1, 15, 1),"
               "(1, '2014-04-05', 'PR', 'EDGES', '2014-04-05', 1, 16, 100),"
               "(1, '2014-04-05', 'PR', 'EDGES', '2014-04-05', 1, 19, 20),"
               "(1, '2014-04-05', 'PR', 'EDGES', '2014-04-05', 1, 20, 3),"
               "(1, '2014-04-05', 'PR', 'EDGES', '2014-04-05', 1, 22, 4),"
               "(1, '2014-04-05', 'PR', 'EDGES', '2014-04-05', 1, 23, 50),"
               "(2, '2014-05-05', 'PR', 'MAY', '2014-05-05', 1, 16, 100),"
               "(3, '2014-04-06', 'PR', 'GUJARAT', '2014-04-06', 4, 16, 100),"
               "(4, '2014-04-06', 'DN', 'NOTE', '2014-04-06', 1, 16, 100)");
    const ReturnOutcome outcome = generate();
    const QByteArray file = read("04/Refile_pur04.xml");
    // One record means that the May, Gujarat and debit note rows stayed out; the empty error list
    // below shows that they are left out without a word.
    EXPECT_EQ(outcome.records, 1);
    EXPECT_TRUE(
        file.contains("<InvNo>EDGES</InvNo> \r\n           <InvDate>2014-04-05</InvDate>\r\n"
                      "           <NetVal>120</NetVal> \r\n           <TaxCh>7</TaxCh>"))
        << file.toStdString();
    EXPECT_EQ(outcome.total.text(), "7.00");
    EXPECT_TRUE(errors.rows().isEmpty());
}

// Vouchers of one date are in the order of their numbers, so that two runs write the same file,
// also where the server's plan would give them in another order.
TEST_F(PurchaseFileTest, VouchersOfOneDateInTheOrderOfTheirNumbers) {
    std::string expected;
    // The vouchers go in out of order, so that reading them back in the order of insertion would
    // fail the test.
    for (int vno : {9, 3, 7, 12, 5, 11, 2, 8, 4, 10, 6})
        purchase(vno, "100", "5", QStringLiteral("V%1").arg(vno));
    // The order is numeric: sorted as text, 10, 11 and 12 would come before 2.
    for (int vno = 2; vno <= 12; ++vno)
        expected += "<InvNo>V" + std::to_string(vno) + "</InvNo> ";
    // The lowest number has the later date and must come last, which shows that the date is
    // compared before the number.
    purchase(1, "100", "5", "LATER", 1, "2014-04-06");
    for (bool against : {false, true}) {
        if (against)
            turnThePlanAgainstOrder();
        generate();
        EXPECT_EQ(elementLines("04/Refile_pur04.xml", {"InvNo"}), expected + "<InvNo>LATER</InvNo>")
            << (against ? "with the plan against the order" : "");
    }
}

// The comparison is byte for byte, so the carriage returns and the uneven blanks after some end
// tags are part of what is expected. The bill number M/1234-A loses its slash and hyphen on the
// way, and TotCh is 1000 + 50 = 1050.
TEST_F(PurchaseFileTest, ARecordLineForLine) {
    purchase(7, "1000", "50", "M/1234-A");
    const ReturnOutcome outcome = generate();
    EXPECT_EQ(outcome.path, path("04/Refile_pur04.xml"));
    EXPECT_EQ(outcome.valid, true);
    EXPECT_EQ(outcome.total.text(), "50.00");
    EXPECT_EQ(read("04/Refile_pur04.xml"),
              Head("   <PurchaseDetails>", "04", false) +
                  "       <PurchaseInvoiceDetails>\r\n"
                  "           <SelTin>29123456789</SelTin>\r\n"
                  "           <SelName>ABC MEDICALS BANGALORE</SelName> \r\n"
                  "           <InvNo>M1234A</InvNo> \r\n"
                  "           <InvDate>2014-04-05</InvDate>\r\n"
                  "           <NetVal>1000</NetVal> \r\n"
                  "           <TaxCh>50</TaxCh>\r\n"
                  "           <OthCh>0</OthCh>\r\n"
                  "           <TotCh>1050</TotCh>\r\n"
                  "       </PurchaseInvoiceDetails>\r\n"
                  "  </PurchaseDetails> \r\n");
    EXPECT_TRUE(errors.rows().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The month code shows up in three places that must agree: the folder, the file name and the
// Period element.
TEST_F(PurchaseFileTest, NovemberGoesToItsOwnFolder) {
    purchase(7, "1000", "50", "B1", 1, "2014-11-05");
    EXPECT_EQ(generate(11).path, path("11/Refile_pur11.xml"));
    EXPECT_TRUE(read("11/Refile_pur11.xml").contains("<Period>11</Period>"));
}

TEST_F(PurchaseFileTest, AMonthWithoutPurchasesLeavesNoFile) {
    purchase(7, "1000", "50");
    generate();
    // This has to hold first, or the check at the end that the file is gone would pass without
    // proving anything.
    ASSERT_TRUE(QFile::exists(path("04/Refile_pur04.xml")));
    const ReturnOutcome may = generate(5);
    EXPECT_TRUE(may.path.isEmpty());
    EXPECT_EQ(may.total.text(), "0.00");
    EXPECT_FALSE(QDir(program.filePath("05")).exists()) << "no folder is made";
    // With its rows deleted, April is run again: a month that has become empty must take away the
    // file of the earlier run, or old figures would be left in the folder.
    books.exec("delete from daybok");
    generate();
    EXPECT_FALSE(QFile::exists(path("04/Refile_pur04.xml"))) << "the older file is gone";
    EXPECT_TRUE(errors.rows().isEmpty());
}

// The limit is below 1, not up to 1: the bill of exactly 1 is written, those of 0.99 and -10 are
// not. The total still takes the tax of all three, 0.5 + 2.25 + 1 = 3.75.
TEST_F(PurchaseFileTest, BelowRupeeOneIsLeftOutButItsTaxCounts) {
    purchase(1, "1", "0.5", "ONE");
    purchase(2, "0.99", "2.25", "B/77", 1, "2014-04-06");
    // Party 2 has the default TIN, so this bill would be counted in the URD figures if it were not
    // left out first.
    purchase(3, "-10", "1", "NEG", 2, "2014-04-07");
    const ReturnOutcome outcome = generate();
    const QByteArray file = read("04/Refile_pur04.xml");
    EXPECT_TRUE(file.contains("<InvNo>ONE</InvNo>"));
    EXPECT_FALSE(file.contains("B77"));
    EXPECT_EQ(outcome.total.text(), "3.75");
    EXPECT_EQ(
        errorTexts(),
        QStringList(
            {"Purchase Within State | B No.B77 Dated:2014-04-06 of ABC MEDICALS BANGALORE "
             "omitted due to basic amount being less than Rs.1",
             "Purchase Within State | B No.NEG Dated:2014-04-07 of Ms Unregistered  Co MYSORE "
             "omitted due to basic amount being less than Rs.1"}));
    EXPECT_EQ(urd.bills, 0) << "a URD purchase below Rs.1 changes no URD figure";
}

TEST_F(PurchaseFileTest, UnregisteredDealersAndOtherStates) {
    // An account that holds the default TIN as its own value is counted like an unregistered
    // dealer, because the figures go by the TIN. So the two URD bills are URD and DEF: basic 200.5
    // + 100 = 300.5 and tax 10.25 + 5 = 15.25. The file's total adds REG's 50 to that tax, giving
    // 65.25, without the 15 of the other state's bill.
    books.exec("insert into ledger_acts values (4, 'Own TIN Default', 1, '29000000000')");
    purchase(1, "1000", "50", "REG", 1);
    purchase(2, "200.5", "10.25", "URD", 2);
    purchase(3, "300", "15", "OUT", 3);
    purchase(4, "100", "5", "DEF", 4);
    const ReturnOutcome outcome = generate();
    const QByteArray file = read("04/Refile_pur04.xml");
    EXPECT_TRUE(file.contains(
        "<SelTin>29000000000</SelTin>\r\n           <SelName>Ms Unregistered  Co MYSORE"));
    EXPECT_FALSE(file.contains("OUT")) << "another state's party leaves no trace";
    EXPECT_EQ(outcome.total.text(), "65.25");
    EXPECT_EQ(urd.bills, 2);
    EXPECT_EQ(urd.basic, Rupees("300.5"));
    EXPECT_EQ(urd.vat, Rupees("15.25"));
    EXPECT_TRUE(errors.rows().isEmpty());
}

// Values the books leave null are written as before (the default TIN, an empty city or number),
// and each gets a row naming the bill, the book and the column; the bill stays in the file and
// counts as it did.
TEST_F(PurchaseFileTest, NullValuesWrittenByDefaultAreSaid) {
    // Each account has one gap: no TIN, no city code, and a city code 77 that has no row in city.
    books.exec("insert into ledger_acts values (5, 'Null Tin', 1, NULL), (6, 'No City', NULL, "
               "'29111111111'), (7, 'Lost City', 77, '29111111112')");
    purchase(1, "100", "5", "T1", 5);
    purchase(2, "100", "5", "C1", 6);
    purchase(3, "100", "5", "C2", 7);
    // Inserted directly because purchase() puts the bill number in quotes and so cannot pass a
    // null.
    books.exec("insert into daybok (vno, vdate, v_type, pur_bill_no, bill_dt, pur_act, recact, "
               "amount) values (4, '2014-04-06', 'PR', NULL, '2014-04-06', 1, 16, 100)");
    const ReturnOutcome outcome = generate();
    const QByteArray file = read("04/Refile_pur04.xml");
    EXPECT_EQ(file.count("<PurchaseInvoiceDetails>"), 4);
    EXPECT_TRUE(file.contains("<SelTin>29000000000</SelTin>\r\n           <SelName>Null Tin "));
    // Both spellings of an empty element are accepted, as they mean the same in XML.
    EXPECT_TRUE(file.contains("<InvNo></InvNo>") || file.contains("<InvNo/>"))
        << file.toStdString();
    EXPECT_EQ(urd.bills, 1) << "the null TIN's bill counts as an unregistered dealer's";
    // (the empty number fails its schema too, with a row of its own)
    QStringList rows;
    for (const ErrorList::Row& row : errors.rows())
        if (row.error.contains(" written, but "))
            rows << row.error;
    EXPECT_EQ(
        rows.join('\n').toStdString(),
        QStringList({
                        "B No.T1 Dated:2014-04-05 written, but its party's tin in ledger_acts is "
                        "null, so the default TIN 29000000000 is written",
                        "B No.C1 Dated:2014-04-05 written, but its party's city in ledger_acts is "
                        "null, so no city is written",
                        "B No.C2 Dated:2014-04-05 written, but its party's city 77 is not in city, "
                        "so no city is written",
                        "B No. Dated:2014-04-06 written, but its number (pur_bill_no) is null, so "
                        "an empty number is written",
                    })
            .join('\n')
            .toStdString());
    EXPECT_EQ(outcome.records, 4);
}

// A company TIN that the envelope's pattern refuses (eleven characters, so taken at selection)
// says where it comes from.
TEST_F(PurchaseFileTest, ARefusedCompanyTinSaysWhereItComesFrom) {
    companyTin = QStringLiteral("29ABCDEFGHI");
    purchase(1, "100", "5");
    generate();
    QStringList hints;
    // Other rows may be in the list, so those about the TinNo element are picked out by the start
    // of their text.
    for (const ErrorList::Row& row : errors.rows())
        if (row.error.startsWith("<TinNo>"))
            hints << row.hint;
    // The size is asserted, not just expected, because first() on an empty list is not allowed.
    ASSERT_EQ(hints.size(), 1) << errors.rows().size();
    EXPECT_TRUE(hints.first().contains("company record (super.kst)"))
        << hints.first().toStdString();
}

TEST_F(PurchaseFileTest, TotalIsNetPlusTaxAsWritten) {
    // TotCh is 1000.5 + 125.06 = 1125.56, and 1000.5 is written without a zero added at its end.
    purchase(1, "1000.5", "125.06");
    generate();
    const QByteArray file = read("04/Refile_pur04.xml");
    EXPECT_TRUE(file.contains("<NetVal>1000.5</NetVal> \r\n           <TaxCh>125.06</TaxCh>\r\n"
                              "           <OthCh>0</OthCh>\r\n           <TotCh>1125.56</TotCh>"));
}

TEST_F(PurchaseFileTest, CaptionsRoundHalvesAwayFromZero) {
    // 10.125 lies exactly between two captions; rounding halves to the even digit would give
    // 10.12.
    purchase(1, "100", "10.125");
    EXPECT_EQ(generate().total.text(), "10.13");
    // The first voucher has to go, or its 10.125 would be added to the 10.2 + 20.3 = 30.50
    // expected next.
    books.exec("delete from daybok");
    purchase(1, "100", "10.2");
    purchase(2, "100", "20.3");
    EXPECT_EQ(generate().total.text(), "30.50");
}

// Lines of one voucher with different bill_no or cn_act values still make one purchase.
TEST_F(PurchaseFileTest, OneVoucherIsOnePurchase) {
    // The three lines share voucher 9 but differ in bill_no and cn_act, so grouping by either
    // would split the bill. Together they give a net value of 600 + 400 = 1000 and a tax of 50.
    books.exec(
        "insert into daybok (vno, vdate, v_type, bill_no, pur_bill_no, bill_dt, pur_act, cn_act, "
        "recact, amount) values "
        "(9, '2014-04-05', 'PR', 'X1', 'B9', '2014-04-04', 1, 0, 16, 600),"
        "(9, '2014-04-05', 'PR', 'X2', 'B9', '2014-04-04', 1, 5, 17, 400),"
        "(9, '2014-04-05', 'PR', 'X2', 'B9', '2014-04-04', 1, 0, 20, 50)");
    const ReturnOutcome outcome = generate();
    const QByteArray file = read("04/Refile_pur04.xml");
    EXPECT_EQ(file.count("<PurchaseInvoiceDetails>"), 1);
    EXPECT_TRUE(file.contains("<NetVal>1000</NetVal>"));
    EXPECT_EQ(outcome.total.text(), "50.00");
}

TEST_F(PurchaseFileTest, TheListReadsOnlyInStateActiveLinesButSumsTakeThemAll) {
    purchase(1, "100", "5", "OUTSTATE", 1, "2014-04-05", "1, 0");
    purchase(2, "100", "5", "INACTIVE", 1, "2014-04-05", "0, 1");
    // MIXED gets into the list by its first line, whose flags are both 0. Its sums then take the
    // flagged lines as well: 100 + 50 = 150 net and 7.5 tax. LASTYEAR has no tax line, and the tax
    // of the two vouchers left out is not counted, so the total stays 7.50.
    books.exec(
        "insert into daybok (vno, vdate, v_type, pur_bill_no, bill_dt, pur_act, recact, amount, "
        "out_state, unact) values "
        "(3, '2014-04-05', 'PR', 'MIXED', '2014-04-05', 1, 16, 100, 0, 0),"
        "(3, '2014-04-05', 'PR', 'MIXED', '2014-04-05', 1, 18, 50, 1, 1),"
        "(3, '2014-04-05', 'PR', 'MIXED', '2014-04-05', 1, 21, 7.5, 1, 0),"
        "(4, '2013-04-05', 'PR', 'LASTYEAR', '2013-04-05', 1, 16, 10, 0, 0)");
    const ReturnOutcome outcome = generate();
    const QByteArray file = read("04/Refile_pur04.xml");
    EXPECT_FALSE(file.contains("OUTSTATE"));
    EXPECT_FALSE(file.contains("INACTIVE"));
    EXPECT_TRUE(
        file.contains("<InvNo>MIXED</InvNo> \r\n           <InvDate>2014-04-05</InvDate>\r\n"
                      "           <NetVal>150</NetVal>"));
    EXPECT_TRUE(file.contains("LASTYEAR")) << "only the month is tested, not the year";
    EXPECT_EQ(outcome.total.text(), "7.50");
}

TEST_F(PurchaseFileTest, APartyAccountWithoutALedgerRowIsReportedNotWritten) {
    purchase(1, "100", "5", "GOOD");
    purchase(2, "200", "10", "LOST", 404, "2014-04-09");
    // Here the account is null rather than unknown, which has a message of its own; the null
    // number and date leave blanks in its text.
    books.exec(
        "insert into daybok (vno, vdate, v_type, pur_bill_no, bill_dt, pur_act, recact, amount) "
        "values (3, '2014-04-10', 'PR', NULL, NULL, NULL, 16, 10)");
    const ReturnOutcome outcome = generate();
    EXPECT_FALSE(read("04/Refile_pur04.xml").contains("LOST"));
    // The 10 of tax on the LOST bill is not in the total, unlike that of a bill left out for being
    // below Rs.1.
    EXPECT_EQ(outcome.total.text(), "5.00");
    EXPECT_EQ(
        errorTexts(),
        QStringList(
            {"Purchase Within State | B No.LOST Dated:2014-04-09 omitted because its party "
             "account 404 is not in ledger_acts",
             "Purchase Within State | B No. Dated: omitted because it names no party account"}));
}

TEST_F(PurchaseFileTest, FailingElementsAreReportedAndTheFileStays) {
    // The long name brings no error row of its own: the two rows expected below are for the
    // amounts.
    books.exec("update ledger_acts set name = 'A NAME FAR TOO LONG FOR ANY UPLOAD' where code = 1");
    purchase(1, "100.125", "5");
    const ReturnOutcome outcome = generate();
    EXPECT_EQ(outcome.valid, false);
    EXPECT_TRUE(QFile::exists(outcome.path));
    EXPECT_EQ(messages.shown,
              QStringList({"critical: Validation failed for file " + outcome.path}));
    // Three decimals fail in NetVal, 100.125, and again in the sum TotCh, 105.125. The number in
    // brackets is the element's place in the record, counted from SelTin as 1. The assertion
    // guards the two at() calls that follow.
    ASSERT_EQ(errors.rows().size(), 2);
    EXPECT_TRUE(errors.rows().at(0).error.startsWith("<NetVal> (5) is not valid : \r\nReason :"));
    EXPECT_TRUE(errors.rows().at(1).error.startsWith("<TotCh> (8) is not valid : \r\nReason :"));
    EXPECT_EQ(errors.errorType(), "Purchase Within State");
}

// A date of the years 1 to 999 is a date of the file's type, written with its four digits.
TEST_F(PurchaseFileTest, DatesOfTheFirstMillenniumAreWritten) {
    // Both dates are in an April, and the month alone decides, so they belong to this run. The
    // year must keep its leading zeros, 0999 and 0001, to be valid as a date in the schema.
    purchase(7, "1000", "50", "B1", 1, "0999-04-05");
    purchase(8, "1000", "50", "B2", 1, "0001-04-06");
    generate();
    const QByteArray file = read("04/Refile_pur04.xml");
    EXPECT_TRUE(file.contains("<InvDate>0999-04-05</InvDate>")) << file.toStdString();
    EXPECT_TRUE(file.contains("<InvDate>0001-04-06</InvDate>")) << file.toStdString();
    EXPECT_TRUE(errors.rows().isEmpty());
}

// A schema of a newer version that asks for an element the program does not write: every record
// lacks it, so the file is not valid, each record with a row of its own at its end tag.
TEST_F(PurchaseFileTest, ASchemaThatAsksForMoreFailsTheFile) {
    QFile schema(program.filePath("XSD/eval_pur.xsd"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    QByteArray text = schema.readAll();
    schema.close();
    // This text ends the last element of the sequence, and the new element is put in right after
    // it. Were it not found, replace() would change nothing and the test would run with the old
    // schema, so its presence is asserted first.
    const QByteArray last = "</xs:element>\n            </xs:sequence>";
    ASSERT_TRUE(text.contains(last));
    text.replace(last, "</xs:element>\n<xs:element name=\"HsnCode\" type=\"xs:string\"/>\n"
                       "            </xs:sequence>");
    ASSERT_TRUE(schema.open(QIODevice::WriteOnly | QIODevice::Truncate));
    schema.write(text);
    schema.close();
    // The schema is on disk and closed before the first run, so that the run validates against the
    // changed text.
    purchase(7, "1000", "50", "B1");
    purchase(8, "2000", "80", "B2");
    EXPECT_EQ(generate().valid, false);
    QStringList rows;
    for (const ErrorList::Row& row : errors.rows())
        rows << QStringLiteral("%1 line %2: %3")
                    .arg(row.record ? row.record->number : QString())
                    .arg(row.record ? row.record->line : 0)
                    .arg(row.error.section(QStringLiteral("Reason :"), 1));
    EXPECT_EQ(rows, QStringList({"B1 line 17: Element 'PurchaseInvoiceDetails': Missing child "
                                 "element(s). Expected is ( HsnCode ).\n",
                                 "B2 line 27: Element 'PurchaseInvoiceDetails': Missing child "
                                 "element(s). Expected is ( HsnCode ).\n"}))
        << rows.join('|').toStdString();
    EXPECT_EQ(messages.shown,
              QStringList({"critical: Validation failed for file " + path("04/Refile_pur04.xml")}));
}

// A file whose every record fails keeps its rows on disk while it is written; they join the list
// in the file's order, each naming its own voucher, however many records the file has.
TEST_F(PurchaseFileTest, ManyFailingRecordsKeepTheirOrderAndTheirVouchers) {
    constexpr int kVouchers = 1500; // more than the rows taken from the validator at a time
    // Each number from 1 to 1500 is joined with the accounts 16 and 20, giving a basic line of 100
    // and a tax line of 1.005. The three decimals make TaxCh fail, and TotCh with 101.005, while
    // NetVal is valid.
    books.exec(QStringLiteral("insert into daybok (vno, vdate, v_type, bill_no, pur_bill_no, "
                              "bill_dt, pur_act, cn_act, recact, amount, out_state, unact) "
                              "select n, '2014-04-05', 'PR', '1', 'B' || n, '2014-04-05', 1, 0, r, "
                              "case r when 16 then 100 else 1.005 end, 0, 0 "
                              "from generate_series(1, %1) n, (values (16), (20)) v(r)")
                   .arg(kVouchers));
    const ReturnOutcome outcome = generate();
    EXPECT_EQ(outcome.records, kVouchers);
    EXPECT_EQ(outcome.valid, false);
    int ordinal = 0, named = 0; // TaxCh's rows name the voucher, TotCh's the record
    for (const ErrorList::Row& row : errors.rows()) {
        ASSERT_TRUE(row.record) << row.error.toStdString();
        // Equal ordinals are allowed because a record has more than one row; a smaller one would
        // mean that rows were mixed up.
        ASSERT_GE(row.record->ordinal, ordinal) << "in the file's order";
        ordinal = row.record->ordinal;
        if (row.hint.contains(QStringLiteral("It comes from"))) {
            ++named;
            // All vouchers have one date and are written by number, so a record's ordinal is also
            // its voucher number. The blank after the number keeps voucher 1 from matching voucher
            // 10.
            EXPECT_TRUE(row.hint.contains(QStringLiteral("of voucher %1 ").arg(ordinal)))
                << row.hint.toStdString();
        }
    }
    // Reaching the last ordinal shows that no rows were lost at the end, and the count below that
    // the number of hints naming a voucher equals the number of vouchers.
    EXPECT_EQ(ordinal, kVouchers);
    EXPECT_EQ(named, kVouchers);
}
