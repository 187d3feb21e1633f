#pragma once

#include "returns/ReturnKind.h"

#include <QSaveFile>
#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace quillon {

class StreamValidator;

// A value as written between an element's tags: one line of characters that XML allows (see
// XmlCharacters), "&", "<" and ">" escaped and every character outside ASCII as a decimal character
// reference, so the file is well-formed plain ASCII whatever the books hold and reads the same in
// any single-byte code page.
QString XmlValue(const QString& value);

// An upload file being written, line by line, each line ending with CR LF. It is written under a
// temporary name in its month folder (made if missing) and takes its own name only when closed, so
// a run that fails halfway leaves no half-written upload file.
class UploadFile {
public:
    explicit UploadFile(const QString& path);

    const QString& path() const { return m_path; }
    // Every byte written from here on is also handed to the validator.
    void validateWith(StreamValidator& validator) { m_validator = &validator; }
    int records() const { return m_records; }

    // The declaration, the root line and the header lines.
    void writeHead(const ReturnKind& kind, const QString& companyTin, int startYear,
                   const QString& monthCode);
    // One record: its element's line, a line for each value in the order of the kind's layout
    // (eleven spaces, the element with its value, and a trailing space where the layout has
    // one), and the closing line.
    void writeRecord(const ReturnKind& kind, const QStringList& values);
    // The closing line, then the file takes its name.
    void close(const ReturnKind& kind);

private:
    void writeLine(const QString& line);
    void writeBytes(const QByteArray& bytes);
    void flush();

    static constexpr qsizetype kBufferSize = 64 * 1024;

    QString m_path;
    QSaveFile m_file;
    QByteArray m_buffer;
    // The fixed parts of a record's lines, made once for the kind written.
    struct RecordLines {
        const ReturnKind* kind = nullptr;
        std::string open, close;
        std::vector<std::pair<std::string, std::string>> values; // before and after each value
    };
    RecordLines m_lines;
    std::string m_record; // the record being written, its room kept for the next
    StreamValidator* m_validator = nullptr;
    int m_records = 0;
};

} // namespace quillon
