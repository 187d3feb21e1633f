#include "run/RunRecord.h"

#include "base/ErrorCode.h"
#include "base/QuillonError.h"
#include "base/RegularFile.h"
#include "returns/ElementOrigin.h"
#include "returns/ReturnKind.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillon {

namespace {

const QString kHead = QStringLiteral("quillon run record");
constexpr int kRecordVersion = 1;
// Far beyond any month's record; a larger file is not one.
constexpr qint64 kLargestRecord = qint64(1) << 30;

QJsonArray ArrayOf(const QStringList& texts) {
    return QJsonArray::fromStringList(texts);
}

} // namespace

RunRecordWriter::RunRecordWriter(const QString& folder, const QString& dataFile,
                                 const QDateTime& time)
    : m_file(QDir(folder).filePath(kRunRecordName)) {
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        m_problem = m_file.errorString();
    writeLine({{QStringLiteral("record"), kHead},
               {QStringLiteral("version"), kRecordVersion},
               {QStringLiteral("datafile"), dataFile},
               {QStringLiteral("time"), time.toUTC().toString(Qt::ISODate)}});
}

void RunRecordWriter::writeLine(const QJsonObject& line) {
    if (!m_problem.isEmpty())
        return;
    if (m_file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n') < 0)
        m_problem = m_file.errorString();
}

void RunRecordWriter::addBill(const ReturnKind& kind, const RecordSource& source,
                              const QStringList& values) {
    if (!m_kindsBegun.contains(&kind)) {
        m_kindsBegun.insert(&kind);
        QStringList elements;
        for (const RecordField& field : kind.layout)
            elements << QLatin1String(field.element);
        writeLine({{QStringLiteral("kind"), kind.naming.kind},
                   {QStringLiteral("elements"), ArrayOf(elements)}});
    }
    writeLine({{QStringLiteral("kind"), kind.naming.kind},
               {QStringLiteral("entry"), EntryText(source)},
               {QStringLiteral("values"), ArrayOf(values)}});
}

void RunRecordWriter::finish(const VatSummary& summary) {
    QJsonObject figures;
    for (const SummaryField& field : SummaryFields())
        figures.insert(QLatin1String(field.label), summary.*field.figure);
    writeLine({{QStringLiteral("summary"), figures}});
    if (m_problem.isEmpty() && !m_file.flush())
        m_problem = m_file.errorString();
    m_file.close();
    if (!m_problem.isEmpty())
        throw QuillonError(ErrorCode::FileFailed, QStringLiteral("File"),
                           QStringLiteral("Cannot write %1: %2")
                               .arg(QDir::toNativeSeparators(m_file.fileName()), m_problem));
}

std::optional<RunRecord> ReadRunRecord(const QString& monthFolder, QString& problem) {
    problem.clear();
    const QString path = QDir(monthFolder).filePath(kRunRecordName);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return std::nullopt;
    QFile file;
    if (!OpenRegularFile(file, path, kLargestRecord, problem))
        return std::nullopt;
    const auto unreadable = [&problem](int line, const QString& why) {
        problem = QStringLiteral("line %1 %2").arg(line).arg(why);
        return std::nullopt;
    };
    RunRecord record;
    bool summary = false;
    for (int number = 1; !file.atEnd(); ++number) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readLine(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return unreadable(number, QStringLiteral("is not a JSON object"));
        const QJsonObject line = document.object();
        if (number == 1) {
            if (line.value(QStringLiteral("record")) != kHead ||
                line.value(QStringLiteral("version")).toInt() != kRecordVersion)
                return unreadable(number, QStringLiteral("is not the head of a run record"));
            record.dataFile = line.value(QStringLiteral("datafile")).toString();
            record.time =
                QDateTime::fromString(line.value(QStringLiteral("time")).toString(), Qt::ISODate);
            continue;
        }
        if (summary)
            return unreadable(number, QStringLiteral("follows the summary"));
        if (line.contains(QStringLiteral("summary"))) {
            const QJsonObject figures = line.value(QStringLiteral("summary")).toObject();
            for (auto figure = figures.begin(); figure != figures.end(); ++figure)
                record.figures.insert(figure.key(), figure.value().toString());
            summary = true;
            continue;
        }
        const QString kind = line.value(QStringLiteral("kind")).toString();
        if (line.contains(QStringLiteral("elements"))) {
            record.elements.insert(
                kind, line.value(QStringLiteral("elements")).toVariant().toStringList());
            continue;
        }
        const QStringList values = line.value(QStringLiteral("values")).toVariant().toStringList();
        if (!record.elements.contains(kind) || values.size() != record.elements[kind].size())
            return unreadable(number, QStringLiteral("is not a bill of a kind it names"));
        record.bills.append({kind, line.value(QStringLiteral("entry")).toString(), values});
    }
    if (!summary) {
        problem = QStringLiteral("it ends before its summary");
        return std::nullopt;
    }
    return record;
}

} // namespace quillon
