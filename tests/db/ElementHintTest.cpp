/*
 * Checks the hints that tell a user where to correct a value the schema refused. The fixture
 * writes schemas so strict that each element of a record fails, and books with one bill of each
 * kind. runHints() generates all the returns against these schemas and gathers the hints by kind
 * and element. One test then goes through the declared origins of each kind and checks that the
 * hint names the right book entry; the other compares a few hints word for word.
 */
#include "run/GenerationRun.h"
#include "support/ReturnFixture.h"

#include <QHash>
#include <QTextStream>

using namespace quillon;

namespace {

// Facets no value of the books below passes, one for each element of a record, covering every
// kind of facet the hints put in words: digits, length, pattern, enumeration and range.
const QHash<QString, QString> kStrictFacets = {
    {"SelTin", R"(<xs:restriction base="xs:string"><xs:pattern value="28[0-9]{9}"/>)"},
    {"PurTin", R"(<xs:restriction base="xs:string"><xs:pattern value="28[0-9]{9}"/>)"},
    {"SelName", R"(<xs:restriction base="xs:string"><xs:enumeration value="NOBODY"/>)"},
    {"PurName", R"(<xs:restriction base="xs:string"><xs:enumeration value="NOBODY"/>)"},
    {"InvNo", R"(<xs:restriction base="xs:string"><xs:minLength value="5"/>)"},
    {"DebitNo", R"(<xs:restriction base="xs:string"><xs:minLength value="5"/>)"},
    {"CreditNo", R"(<xs:restriction base="xs:string"><xs:minLength value="5"/>)"},
    {"InvDate", R"(<xs:restriction base="xs:date"><xs:maxInclusive value="2000-01-01"/>)"},
    {"DebitDate", R"(<xs:restriction base="xs:date"><xs:maxInclusive value="2000-01-01"/>)"},
    {"CreditDate", R"(<xs:restriction base="xs:date"><xs:maxInclusive value="2000-01-01"/>)"},
    {"OrgInvDate", R"(<xs:restriction base="xs:date"><xs:maxInclusive value="2000-01-01"/>)"},
    {"NetVal", R"(<xs:restriction base="xs:decimal"><xs:maxExclusive value="1"/>)"},
    {"TaxCh", R"(<xs:restriction base="xs:decimal"><xs:totalDigits value="1"/>)"},
    {"OthCh", R"(<xs:restriction base="xs:decimal"><xs:minExclusive value="0"/>)"},
    {"TotCh", R"(<xs:restriction base="xs:decimal"><xs:minInclusive value="1000000"/>)"},
    {"OrgInvNo", R"(<xs:restriction base="xs:string"><xs:length value="5"/>)"},
};

// A schema of the kind's file in which every element of a record carries its strict facet.
QString StrictSchema(const ReturnKind& kind) {
    QString text;
    QTextStream out(&text);
    // Takes the element's name out of the tag on the root line: trimmed() drops the indent and the
    // line end, mid(1) the opening bracket and chopped(1) the closing one.
    const QString root = kind.rootLine.trimmed().mid(1).chopped(1);
    out << R"(<?xml version="1.0"?><xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)"
        << "<xs:element name=\"" << root << "\"><xs:complexType><xs:sequence>";
    // The header elements accept any text, so the failures come from the record's fields. A
    // sequence also fixes their order, which has to be that of the file.
    for (const char* head : {"Version", "TinNo", "RetPerdEnd", "FilingType", "Period"})
        out << "<xs:element name=\"" << head << "\" type=\"xs:string\"/>";
    // TranCode is declared just for the kinds whose header has the extra line; required
    // everywhere, it would make the other files fail in the header.
    if (!kind.extraHeaderLine.isEmpty())
        out << R"(<xs:element name="TranCode" type="xs:string"/>)";
    out << "<xs:element name=\"" << kind.recordElement
        << R"(" maxOccurs="unbounded"><xs:complexType><xs:sequence>)";
    // The fields follow the layout, since their order counts here as well. The facet text opens
    // the restriction and this loop closes it. An element absent from the table would give an
    // empty text and a stray closing tag, and so a broken schema: a new field in a layout needs an
    // entry there too.
    for (const RecordField& field : kind.layout)
        out << "<xs:element name=\"" << field.element << "\"><xs:simpleType>"
            << kStrictFacets.value(field.element)
            << "</xs:restriction></xs:simpleType></xs:element>";
    out << "</xs:sequence></xs:complexType></xs:element></xs:sequence></xs:complexType>"
           "</xs:element></xs:schema>";
    return text;
}

class ElementHintTest : public ReturnFixture {
protected:
    ElementHintTest() {
        // Each schema is saved under the file name its kind expects, so the run picks it up
        // without further settings. The checks use EXPECT because ASSERT returns from the
        // function, which a constructor does not allow. The QFile closes at the end of each round,
        // so the text is on disk before the run reads it.
        for (const ReturnKind* kind : FileKinds()) {
            QFile schema(QDir(strict.path()).filePath(kind->schemaFile));
            EXPECT_TRUE(schema.open(QIODevice::WriteOnly));
            schema.write(StrictSchema(*kind).toUtf8());
        }
        // One bill of each kind, of party account 1 (ABC MEDICALS, BANGALORE, 29123456789).
        books.exec("insert into daybok (vno, vdate, v_type, pur_bill_no, bill_dt, pur_act, recact, "
                   "amount) values (7001, '2014-04-05', 'PR', 'PB12', '2014-04-04', 1, 16, 1000), "
                   "(7001, '2014-04-05', 'PR', 'PB12', '2014-04-04', 1, 20, 50);\n"
                   "insert into daybok (vno, vdate, v_type, pur_bill_no, bill_dt, dn_act, payact, "
                   "amount) values (7002, '2014-04-06', 'DN', 'DN3', '2014-04-06', 1, 16, 200), "
                   "(7002, '2014-04-06', 'DN', 'DN3', '2014-04-06', 1, 20, 10);\n"
                   "insert into bills (cash_no, inv_date, sale4_amt, vat4_amt) values "
                   "(12, '2014-04-07', 500, 20);\n"
                   "insert into inventory (vno, op, vdate, supcode, cr_note_no, p_rate, p_sqty, "
                   "vat4_amt) values (7003, 2, '2014-04-08', 1, 4, 100, 3, 12)");
    }

    // The hints of the run's rows, by the kind's caption and the element that failed.
    QHash<QString, QString> runHints() {
        // The values are given by position, so their order must match the struct's. The last one
        // is the folder of strict schemas; the month and the year cover the April 2014 dates of
        // the four bills.
        RunRequest request{4,
                           books.name(),
                           "29710123456",
                           2014,
                           QDir::toNativeSeparators(program.path()),
                           strict.path()};
        GenerateReturns(session, request, errors, messages);
        QHash<QString, QString> hints;
        // Rows that belong to no record are skipped. The error text begins with the element's tag,
        // and what stands between the brackets becomes the second half of the key, as in "Purchase
        // Within State/SelTin". A second row with the same key would replace the first, which is
        // why the books hold one bill of each kind.
        for (const ErrorList::Row& row : errors.rows())
            if (row.record)
                hints.insert(row.type + QLatin1Char('/') + row.error.section('>', 0, 0).mid(1),
                             row.hint);
        return hints;
    }

    // Holds the schemas and removes them with the fixture; the run must be over by then.
    QTemporaryDir strict;
};

} // namespace

// Each element of each kind whose value comes from the books names, in its hint, the book entry of
// its record: the voucher or bill, or the party's account.
TEST_F(ElementHintTest, EachElementFromTheBooksNamesItsEntry) {
    const QHash<QString, QString> hints = runHints();
    // Every kind has a number of its own, so a hint that took its entry from another kind's record
    // would be found out.
    const struct {
        const ReturnKind& kind;
        QString entry; // the record's own
    } kinds[] = {{PurchaseFileKind(), "voucher 7001"},
                 {DebitNoteFileKind(), "voucher 7002"},
                 {SalesFileKind(), "cash bill 12"},
                 {CreditNoteFileKind(), "voucher 7003"}};
    for (const auto& [kind, entry] : kinds)
        for (const ElementOrigin& origin : kind.origins) {
            // An element without a hint gives an empty text here and fails the first check below;
            // the trace then shows which kind and element it was.
            const QString hint = hints.value(kind.sectionCaption + '/' + origin.element);
            SCOPED_TRACE((kind.sectionCaption + ' ' + origin.element + ": " + hint).toStdString());
            EXPECT_TRUE(hint.startsWith("The schema accepts "));
            // The blank after the number is part of the match: without it "party account 1" would
            // also be found in "party account 10". An element worked out from others in the record
            // points to the record itself instead of a book.
            const QString named =
                origin.entry == BookEntry::Party  ? QStringLiteral("party account 1 ")
                : origin.entry == BookEntry::Bill ? entry + ' '
                                                  : QStringLiteral("this record:");
            EXPECT_TRUE(hint.contains(" of " + named)) << "the entry of this record";
            // A value computed within the record has no column to correct. Its hint ends in
            // "correct them there" and speaks of the other elements, so this ending is not asked
            // of it.
            if (origin.entry != BookEntry::Record) {
                EXPECT_TRUE(hint.endsWith("(" + origin.column + "): correct it there."));
            }
        }
}

// A few hints whole: each facet kind's words, the value, where it comes from; an element that does
// not come from the books has the schema's words alone.
TEST_F(ElementHintTest, AFewHintsWhole) {
    const QHash<QString, QString> hints = runHints();
    // The figures follow from the books above: the purchase's 1000 + 50 makes the TotCh of 1050,
    // and a TaxCh of 12 has two digits where one is allowed. OthCh and OrgInvNo are 0 and NA
    // whatever the books hold, so their hints stop after the value and send the user nowhere.
    const std::pair<QString, QString> cases[] = {
        {"Purchase Within State/SelTin",
         "The schema accepts 11 digits beginning with 28; the file holds 29123456789. It comes "
         "from the TIN of party account 1 in the ledger (ledger_acts.tin): correct it there."},
        {"Purchase Within State/SelName",
         "The schema accepts one of NOBODY; the file holds ABC MEDICALS BANGALORE. It comes from "
         "the name and city of party account 1 in the ledger (ledger_acts.name, city.name): "
         "correct it there."},
        {"Debit Notes Within State/DebitNo",
         "The schema accepts at least 5 characters; the file holds DN3. It comes from the bill "
         "number of voucher 7002 in the day book (daybok.pur_bill_no): correct it there."},
        {"Sales Within State/InvDate",
         "The schema accepts 2000-01-01 or less; the file holds 2014-04-07. It comes from the date "
         "of cash bill 12 in the bills (bills.inv_date): correct it there."},
        {"Credit Note Within State/TaxCh",
         "The schema accepts at most 1 digit in all; the file holds 12. It comes from the VAT "
         "amounts of voucher 7003 in the stock book (inventory.vat4_amt, vat12_amt): correct it "
         "there."},
        {"Purchase Within State/TotCh",
         "The schema accepts 1000000 or more; the file holds 1050. It is NetVal plus TaxCh of "
         "this record: correct them there."},
        {"Sales Within State/OthCh", "The schema accepts more than 0; the file holds 0."},
        {"Credit Note Within State/OrgInvNo",
         "The schema accepts exactly 5 characters; the file holds NA."},
    };
    // A key that runHints() did not find gives an empty text, so a hint that is missing fails here
    // just as a wrong one does.
    for (const auto& [row, hint] : cases)
        EXPECT_EQ(hints.value(row).toStdString(), hint.toStdString()) << row.toStdString();
}
