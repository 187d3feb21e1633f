#include "support/AprilMonth.h"
#include "support/CliFixture.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QJsonArray>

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
// records, the same message; a valid one gives none.
TEST_F(CliCheckTest, AWrittenFileGivesTheRunsRows) {
    const Result result =
        Cli(folder() + QStringList{"--json", "--check", written("Refile_pur04.xml"),
                                   written("Refile_pur_rtn04.xml")});
    EXPECT_EQ(result.status, 1) << result.err.toStdString();
    const QJsonObject json = Json(result);
    QJsonArray runPurchaseRows;
    for (const QJsonValue& row : runErrors)
        if (row.toObject().value("type") == "Purchase Within State" &&
            row.toObject().contains("record"))
            runPurchaseRows.append(row);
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
    EXPECT_TRUE(QString::fromUtf8(result.out)
                    .contains("Validation errors:\n  (none)\n\nFiles:\n  " + Native(mended) +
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
    EXPECT_TRUE(messages.at(1).contains("is not named as an upload file"));
    EXPECT_TRUE(messages.at(2).startsWith("Cannot read " + Native(missing) + ": "));
    EXPECT_EQ(messages.at(3),
              "Cannot read " + Native(checked.filePath("Refile_pur05.xml")) + ": it is a folder");

    QTemporaryDir noSchemas;
    const Result unloadable = Cli({"--folder", noSchemas.path(), "--check", valid});
    EXPECT_EQ(unloadable.status, 4);
    EXPECT_TRUE(QString::fromUtf8(unloadable.out).contains("eval_dn.xsd: Load XSD failed: "))
        << unloadable.out.toStdString();
}
