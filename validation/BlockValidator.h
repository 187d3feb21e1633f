#pragma once

#include "validation/LibXml.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace quillon {

// Validates an upload file's records as they are written, so that the file is never read back:
// each child of each block on its own against its declaration, numbered across the file, with the
// parser's reasons, exactly as IsXMLValid checks the written file. A record is given as its
// children's element names and the texts the file holds between their tags. The work runs on a
// thread of its own while the file is written; at most a bounded number of records wait for it.
class BlockValidator {
public:
    using Record = QList<std::pair<QByteArray, QString>>;

    // Compiles the schema; a schema that cannot be loaded or used throws QuillonError.
    BlockValidator(const QString& xsdPath, const QString& baseNode);
    ~BlockValidator();
    BlockValidator(const BlockValidator&) = delete;
    BlockValidator& operator=(const BlockValidator&) = delete;

    void add(Record record);

    struct Outcome {
        QStringList rows; // the error-list text of each failing element, in the file's order
        bool valid = true;
    };
    // Waits for every record to be validated; a failure of the validation itself throws.
    Outcome finish();

private:
    void run();

    QByteArray m_baseNode;
    xml::Schema m_schema;
    xml::SchemaValidator m_validator;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Record> m_waiting;
    bool m_closed = false;
    Outcome m_outcome;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

} // namespace quillon
