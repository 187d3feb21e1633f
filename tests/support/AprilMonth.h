#pragma once

#include "base/ErrorList.h"
#include "run/RunRecord.h"
#include "support/QtPrinters.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

// The month of tests/fixtures/month: its books, and what a run of April must give.
namespace april {

inline QString Fixture(const QString& name) {
    return QStringLiteral(QUILLON_FIXTURES_DIR "/month/") + name;
}

inline void Load(const TestDataFile& books) {
    QFile sql(Fixture(QStringLiteral("april_2014.sql")));
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
    books.exec(QString::fromUtf8(sql.readAll()));
}

// Every summary label after the run of April.
inline QHash<QString, QString> Labels() {
    return {{"lbl_InputVAT_Plus", "938.06"},
            {"lbl_InputVAT_Minus", "85.25"},
            {"lbl_OutputVAT_Plus", "120.60"},
            {"lbl_OutputVAT_Minus", "10.44"},
            {"lbl_TaxPayableRefundable", "VAT Refundable"},
            {"lbl_TaxAmt", "742.65"},
            {"lbl_Pur_URD_NoOfBills", "2"},
            {"lbl_Pur_URD_Basic_Amt", "4200.13"},
            {"lbl_Pur_URD_VAT_Amt", "198.01"},
            {"lbl_Sal_URD_NoOfBills", "4"},
            {"lbl_Sal_URD_Basic_Amt", "2385.01"},
            {"lbl_Sal_URD_VAT_Amt", "120.60"}};
}

// The error rows in order; a validation row is given by its first line and the element its reason
// names (the reason itself is the parser's).
inline void ExpectRows(const QList<quillon::ErrorList::Row>& rows) {
    const QString omitted = QStringLiteral(" omitted due to basic amount being less than Rs.1");
    const QStringList expected = {
        "Purchase Within State | B No.MMA908 Dated:2014-04-08 of Ms Mysore Medical Ag MYSORE" +
            omitted,
        "Purchase Within State | <NetVal> (21) is not valid : |Reason :Element 'NetVal'",
        "Purchase Within State | <TaxCh> (22) is not valid : |Reason :Element 'TaxCh'",
        "Purchase Within State | <TotCh> (24) is not valid : |Reason :Element 'TotCh'",
        "Debit Notes Within State | DN No.DN15 Dated:2014-04-10 of Hubli Health  Care HUBLI" +
            omitted,
        "Sales Within State | Inv No.2 Dated:2014-04-02" + omitted,
        "Credit Note Within State | CN No.13 Dated:2014-04-11" + omitted,
        // written with the default TIN, the books holding none for its party
        "Credit Note Within State | CN No.14 Dated:2014-04-07 written, but its party's tin in "
        "ledger_acts is null, so the default TIN 29000000000 is written",
        "Credit Note Within State | CN No.15 Dated:2014-04-12 omitted because it names no party "
        "account",
        "Credit Note Within State | <PurTin> (3) is not valid : |Reason :Element 'PurTin'",
    };
    QStringList seen;
    for (const quillon::ErrorList::Row& row : rows) {
        const QStringList lines = row.error.split(QStringLiteral("\r\n"));
        seen << row.type + " | " + lines.first() +
                    (lines.size() > 1 ? "|" + lines.at(1).section("'", 0, 1) + "'" : QString());
    }
    EXPECT_EQ(seen, expected);
}

// The four files of April in the month folder equal the hand-written ones, byte for byte, and
// nothing else is there but the run's record.
inline void ExpectFiles(const QString& programFolder, const QString& monthCode,
                        const QStringList& names) {
    const QDir month(QDir(programFolder).filePath(monthCode));
    EXPECT_EQ(month.entryList(QDir::Files | QDir::Hidden, QDir::Name),
              names + QStringList{quillon::kRunRecordName});
    for (const QString& name : names) {
        QFile written(month.filePath(name)), expected(Fixture(name));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << name.toStdString();
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(written.readAll(), expected.readAll()) << name.toStdString();
    }
}

// The record of each validation row, in order: kind, number, date, party and the failing element's
// line, as the written files hold them.
inline const QStringList kRecords = {
    "purchase | HH5 | 2014-04-11 | Hubli Health  Care HUBLI | 33",
    "purchase | HH5 | 2014-04-11 | Hubli Health  Care HUBLI | 34",
    "purchase | HH5 | 2014-04-11 | Hubli Health  Care HUBLI | 36",
    "credit_note | 12 | 2014-04-09 | Kerala Pharma Retail MYSORE | 12",
};

inline QString RecordKey(const QString& kind, const QString& number, const QString& date,
                         const QString& party, int line) {
    return QStringList{kind, number, date, party, QString::number(line)}.join(" | ");
}

// Each validation row of April carries its record; no other row does.
inline void ExpectRecords(const QList<quillon::ErrorList::Row>& rows) {
    QStringList seen;
    for (const quillon::ErrorList::Row& row : rows) {
        EXPECT_EQ(bool(row.record), row.error.contains(" is not valid : "))
            << row.error.toStdString();
        if (const quillon::FileRecord* record = row.record.get())
            seen << RecordKey(record->kind, record->number, record->date, record->party,
                              record->line);
    }
    EXPECT_EQ(seen, kRecords);
}

inline const QStringList kAprilFiles = {"Refile_pur04.xml", "Refile_pur_rtn04.xml",
                                        "Refile_sal04.xml", "Refile_sal_returns04.xml"};

// Mends the April books as an accountant would between two runs: a purchase added (voucher 1010),
// one removed (voucher 1002), the VAT of voucher 1001 changed, the TIN of party account 202 mended.
inline void MendTheBooks(const TestDataFile& books) {
    books.exec("insert into daybok (vno, vdate, v_type, pur_bill_no, bill_dt, pur_act, recact, "
               "amount) values (1010, '2014-04-20', 'PR', 'NEW1', '2014-04-20', 101, 16, 500), "
               "(1010, '2014-04-20', 'PR', 'NEW1', '2014-04-20', 101, 20, 25);\n"
               "delete from daybok where vno = 1002;\n"
               "update daybok set amount = 710 where vno = 1001 and recact = 20;\n"
               "update ledger_acts set tin = '29500012345' where code = 202");
}

// What a run after MendTheBooks says of each bill, under its file's caption.
inline const QStringList kMendedBills = {
    "Purchase Within State",
    "changed: voucher 1001, B No.SG1122 Dated:2014-04-01 of Sri Ganesh Pharma Di BANGALORE: TaxCh "
    "from 700.02 to 1010.02, TotCh from 13200.52 to 13510.52",
    "added: voucher 1010, B No.NEW1 Dated:2014-04-20 of Sri Ganesh Pharma Di BANGALORE: NetVal "
    "500, TaxCh 25",
    "removed: voucher 1002, B No.A177 Dated:2014-04-05 of A1 Surgicals : NetVal 1200, TaxCh 48",
    "Credit Note Within State",
    "changed: voucher 3002, CN No.12 Dated:2014-04-09 of Kerala Pharma Retail MYSORE: PurTin from "
    "32500012345 to 29500012345",
};

} // namespace april
