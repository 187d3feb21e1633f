#include "support/AprilMonth.h"
#include "support/CliFixture.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QJsonArray>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// April written by a run into the program folder, and a folder of files to check beside it.
class CliCheckTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        april::Load(books);
        const Result run = Cli(folder() + QStringList{"--json", books.name(), "APR"});
        ASSERT_EQ(run.status, 1) << run.err.toStdString();
        runErrors = Json(run).value("errors").toArray();
        ASSERT_TRUE(QDir().mkpath(checked.filePath("mended")));
    }

    QString written(const QString& name) const { return program.filePath("04/" + name); }

    QString put(const QString& name, const QByteArray& bytes) {
        const QString path = checked.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestDataFile books{QStringLiteral("clicheck")};
    QJsonArray runErrors;
    QTemporaryDir checked;
};

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

// A written file is checked exactly as the run checked it: the same rows, numbering, texts and
// records, the same message; a valid one gives none. The file does not say which voucher a record
// comes from, so a hint names it by the record.
TEST_F(CliCheckTest, AWrittenFileGivesTheRunsRows) {
    const Result result =
        Cli(folder() + QStringList{"--json", "--check", written("Refile_pur04.xml"),
                                   written("Refile_pur_rtn04.xml")});
    EXPECT_EQ(result.status, 1) << result.err.toStdString();
    const QJsonObject json = Json(result);
    QJsonArray runPurchaseRows;
    for (const QJsonValue& row : runErrors)
        if (row.toObject().value("type") == "Purchase Within State" &&
            row.toObject().contains("record")) {
            QJsonObject checked = row.toObject();
            checked["hint"] = checked.value("hint").toString().replace(
                "of voucher 1005", "of the voucher of this record");
            runPurchaseRows.append(checked);
        }
    ASSERT_EQ(runPurchaseRows.size(), 3);
    EXPECT_EQ(json.value("errors").toArray(), runPurchaseRows);
    EXPECT_EQ(json.value("messages").toVariant().toStringList(),
              QStringList({"Validation failed for file " + Native(written("Refile_pur04.xml"))}));
    const QJsonArray files = json.value("files").toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files.at(0).toObject().value("kind").toString(), "purchase");
    EXPECT_FALSE(files.at(0).toObject().value("valid").toBool());
    EXPECT_TRUE(files.at(1).toObject().value("valid").toBool());
    EXPECT_TRUE(files.at(1).toObject().value("problem").isNull());
}

// The accountant mends the amounts the portal would refuse: the mended file is valid, and the check
// leaves it byte for byte as it was.
TEST_F(CliCheckTest, AHandMendedFileIsJudgedAsItStands) {
    QByteArray text = Read(written("Refile_pur04.xml"));
    text.replace("<NetVal>3000.125</NetVal>", "<NetVal>3000.13</NetVal>")
        .replace("<TaxCh>150.006</TaxCh>", "<TaxCh>150.01</TaxCh>")
        .replace("<TotCh>3150.131</TotCh>", "<TotCh>3150.14</TotCh>");
    const QString mended = put("mended/Refile_pur04.xml", text);
    const Result result = Cli(folder() + QStringList{"--check", mended});
    EXPECT_EQ(result.status, 0) << result.out.toStdString();
    // One file, said as one; a clean check has no messages and no heading for them.
    EXPECT_TRUE(result.out.startsWith("Quillon: check of 1 file\n")) << result.out.toStdString();
    EXPECT_TRUE(QString::fromUtf8(result.out)
                    .endsWith("Validation errors:\n  (none)\n\nFiles:\n  " + Native(mended) +
                              ": purchase, valid\n"))
        << result.out.toStdString();
    EXPECT_EQ(Read(mended), text);
}

// Each file gets its own verdict and the check goes on past any of them; the exit status is the
// worst: 1 a file is not valid (a file that is not well-formed XML among them), 2 one cannot be
// checked (its name is unknown, it cannot be read), 4 a schema cannot be loaded.
TEST_F(CliCheckTest, EachFileItsVerdict) {
    const QByteArray sales = Read(written("Refile_sal04.xml"));
    const QString broken = put("Refile_sal04.xml", sales.left(sales.indexOf("</InvNo>") + 3));
    const QString unknown = put("notes.xml", sales);
    const QString missing = checked.filePath("Refile_sal_returns04.xml");
    ASSERT_TRUE(QDir().mkpath(checked.filePath("Refile_pur05.xml")));
    const QString valid = written("Refile_pur_rtn04.xml");

    const Result result = Cli(folder() + QStringList{"--json", "--check", broken, unknown, missing,
                                                     checked.filePath("Refile_pur05.xml"), valid});
    EXPECT_EQ(result.status, 2) << result.out.toStdString();
    const QJsonObject json = Json(result);
    QStringList verdicts;
    for (const QJsonValue& value : json.value("files").toArray()) {
        const QJsonObject file = value.toObject();
        verdicts << QStringLiteral("%1 %2 %3 %4")
                        .arg(QFileInfo(file.value("path").toString()).fileName(),
                             file.value("kind").toString("-"),
                             file.value("valid").isNull()
                                 ? QStringLiteral("-")
                                 : QString::number(file.value("valid").toBool()),
                             file.value("problem").isNull() ? "-" : "problem");
    }
    EXPECT_EQ(verdicts, QStringList({"Refile_sal04.xml sales 0 -", "notes.xml - - problem",
                                     "Refile_sal_returns04.xml credit_note - problem",
                                     "Refile_pur05.xml purchase - problem",
                                     "Refile_pur_rtn04.xml debit_note 1 -"}));
    const QJsonArray errors = json.value("errors").toArray();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).toObject().value("type").toString(), "Sales Within State");
    EXPECT_TRUE(errors.at(0).toObject().value("error").toString().startsWith("Load XML failed: "))
        << errors.at(0).toObject().value("error").toString().toStdString();
    const QStringList messages = json.value("messages").toVariant().toStringList();
    ASSERT_EQ(messages.size(), 4);
    EXPECT_EQ(messages.at(0), "Validation failed for file " + Native(broken));
    EXPECT_EQ(messages.at(1), Native(unknown) +
                                  " is not named as an upload file (Refile_pur, Refile_pur_rtn, "
                                  "Refile_sal or Refile_sal_returns, a month 01 to 12, .xml).");
    EXPECT_TRUE(messages.at(2).startsWith("Cannot read " + Native(missing) + ": "));
    EXPECT_EQ(messages.at(3),
              "Cannot read " + Native(checked.filePath("Refile_pur05.xml")) + ": it is a folder");

    QTemporaryDir noSchemas;
    const Result unloadable = Cli({"--folder", noSchemas.path(), "--check", valid});
    EXPECT_EQ(unloadable.status, 4);
    EXPECT_TRUE(QString::fromUtf8(unloadable.out).contains("eval_dn.xsd: Load XSD failed: "))
        << unloadable.out.toStdString();
}

#ifndef _WIN32 // FIFOs and devices
// What is not a regular file is refused as what it is, at once: a FIFO without a writer, a device,
// a folder, as a file to check (status 2) or as a schema (status 4), and a schema far too large.
TEST_F(CliTest, WhatIsNotARegularFileIsRefusedAtOnce) {
    QTemporaryDir files;
    const auto fifo = [](const QString& path) {
        QFile::remove(path);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    };
    const auto zero = [](const QString& path) {
        QFile::remove(path);
        ASSERT_TRUE(QFile::link("/dev/zero", path));
    };
    fifo(files.filePath("Refile_pur04.xml"));
    zero(files.filePath("Refile_sal04.xml"));
    QDir().mkdir(files.filePath("Refile_pur_rtn04.xml"));
    const Result checked =
        Cli(folder() + QStringList{"--json", "--check", files.filePath("Refile_pur04.xml"),
                                   files.filePath("Refile_sal04.xml"),
                                   files.filePath("Refile_pur_rtn04.xml")});
    EXPECT_EQ(checked.status, 2) << checked.err.toStdString();
    EXPECT_EQ(Json(checked).value("messages").toVariant().toStringList(),
              QStringList(
                  {"Cannot read " + files.filePath("Refile_pur04.xml") + ": it is a FIFO",
                   "Cannot read " + files.filePath("Refile_sal04.xml") + ": it is a device",
                   "Cannot read " + files.filePath("Refile_pur_rtn04.xml") + ": it is a folder"}));

    // Regular files to check, against schemas that are not.
    for (const char* name : {"Refile_pur04.xml", "Refile_sal04.xml", "Refile_sal_returns04.xml"}) {
        QFile::remove(files.filePath(name));
        QFile file(files.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<x/>");
    }
    fifo(program.filePath("XSD/eval_pur.xsd"));
    zero(program.filePath("XSD/eval_sal.xsd"));
    QFile large(program.filePath("XSD/eval_cn.xsd"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly | QIODevice::Append));
    large.write(QByteArray(17 * 1024 * 1024, ' '));
    large.close();
    const Result schemas =
        Cli(folder() + QStringList{"--json", "--check", files.filePath("Refile_pur04.xml"),
                                   files.filePath("Refile_sal04.xml"),
                                   files.filePath("Refile_sal_returns04.xml")});
    EXPECT_EQ(schemas.status, 4) << schemas.err.toStdString();
    const QStringList messages = Json(schemas).value("messages").toVariant().toStringList();
    ASSERT_EQ(messages.size(), 3) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].contains("Load XSD failed: cannot open " +
                                     program.filePath("XSD/eval_pur.xsd") + ": it is a FIFO"))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains("eval_sal.xsd: it is a device")) << messages[1].toStdString();
    EXPECT_TRUE(messages[2].contains("eval_cn.xsd: it is ") &&
                messages[2].contains("bytes long, more than the 16 MiB a schema may be"))
        << messages[2].toStdString();
}
#endif

// A file is checked as a whole too, as the portal checks it: a record with an element missing,
// repeated, out of order, not allowed, nested in another or in a namespace makes the file not
// valid, with a row of the record it belongs to; a value written as an internal entity is checked
// as the value it stands for.
TEST_F(CliCheckTest, TheWholeFileIsWhatItsSchemaAsks) {
    QByteArray valid = Read(written("Refile_pur04.xml"));
    valid.replace("<NetVal>3000.125</NetVal>", "<NetVal>3000.13</NetVal>")
        .replace("<TaxCh>150.006</TaxCh>", "<TaxCh>150.01</TaxCh>")
        .replace("<TotCh>3150.131</TotCh>", "<TotCh>3150.14</TotCh>");
    const QByteArray invDate = "           <InvDate>2014-04-01</InvDate>\r\n";
    const QByteArray invNo = "           <InvNo>SG1122</InvNo> \r\n";
    const QByteArray othCh = "           <OthCh>0</OthCh>\r\n";
    const QByteArray first = "       <PurchaseInvoiceDetails>\r\n";
    const QByteArray end = "       </PurchaseInvoiceDetails>\r\n";
    const QByteArray second = valid.mid(valid.indexOf(first, valid.indexOf(end)),
                                        valid.indexOf(end, valid.indexOf(end) + 1) + end.size() -
                                            valid.indexOf(first, valid.indexOf(end)));
    const auto once = [](QByteArray text, const QByteArray& from, const QByteArray& to) {
        const qsizetype at = text.indexOf(from);
        EXPECT_GE(at, 0) << from.toStdString();
        return text.replace(at, from.size(), to);
    };
    const struct {
        const char* name;
        QByteArray text;
        const char* says; // in a row of the first record; empty: the file is valid
        bool ofTheRecord;
    } cases[] = {
        {"missing", once(valid, invDate, ""), "Expected is ( InvDate )", true},
        {"repeated", once(valid, othCh, othCh + othCh),
         "Element 'OthCh': This element is not expected", true},
        {"misplaced", once(valid, invNo + invDate, invDate + invNo),
         "Element 'InvDate': This element is not expected", true},
        {"not allowed", once(valid, othCh, othCh + "           <Remark>x</Remark>\r\n"), "Remark",
         true},
        {"nested", once(valid, othCh, othCh + second), "<PurchaseInvoiceDetails> (", true},
        {"in a namespace",
         once(valid, first, "       <PurchaseInvoiceDetails xmlns=\"urn:x\">\r\n"),
         "Element '{urn:x}PurchaseInvoiceDetails': This element is not expected", false},
        {"an internal entity",
         once(
             once(
                 valid, "<?xml version=\"1.0\"?>\r\n",
                 "<?xml version=\"1.0\"?>\r\n<!DOCTYPE PurchaseDetails [<!ENTITY nil \"0\">]>\r\n"),
             othCh, "           <OthCh>&nil;</OthCh>\r\n"),
         "", false},
    };
    for (const auto& c : cases) {
        const QString path = put("mended/Refile_pur04.xml", c.text);
        const Result result = Cli(folder() + QStringList{"--json", "--check", path});
        const QJsonObject json = Json(result);
        const QJsonArray rows = json.value("errors").toArray();
        if (!*c.says) {
            EXPECT_EQ(result.status, 0) << c.name << ": " << result.out.toStdString();
            EXPECT_TRUE(rows.isEmpty()) << c.name << ": " << result.out.toStdString();
            continue;
        }
        EXPECT_EQ(result.status, 1) << c.name << ": " << result.out.toStdString();
        EXPECT_EQ(json.value("messages").toVariant().toStringList(),
                  QStringList{"Validation failed for file " + Native(path)})
            << c.name;
        bool found = false;
        for (const QJsonValue& row : rows) {
            const QJsonObject object = row.toObject();
            if (!object.value("error").toString().contains(c.says))
                continue;
            found = true;
            EXPECT_EQ(object.value("record").toObject().value("number").toString(),
                      c.ofTheRecord ? "SG1122" : "")
                << c.name;
            EXPECT_GT(object.value("record").toObject().value("line").toInt(), 7) << c.name;
        }
        EXPECT_TRUE(found) << c.name << ": " << result.out.toStdString();
    }
}
