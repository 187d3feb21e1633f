#pragma once

#include "validation/LibXml.h"
#include "validation/XmlValidation.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace quillon {

// Checks an upload file while it is being written: the writer hands over every byte it writes, and
// a thread of its own reads them with the same streaming reader and validation (each element, and
// the whole file as its schema stands) as IsXMLValid uses on a written file, so the rows are those
// a check of the finished file gives,
// and the file is never read back. At most a bounded amount of the file waits to be read.
class StreamValidator {
public:
    // Checks against the schema (LoadFileSchema) of the file, whose records are the baseNode
    // elements; the naming says which elements name the record of a failing element.
    StreamValidator(FileSchema schema, const QString& baseNode, const QString& fileName,
                    const RecordNaming& naming);
    // Stops the thread where the file was never finished.
    ~StreamValidator();
    StreamValidator(const StreamValidator&) = delete;
    StreamValidator& operator=(const StreamValidator&) = delete;

    // The next bytes of the file.
    void write(const QByteArray& bytes);

    struct Outcome {
        QList<FailedElement> rows; // each failing element, in the file's order
        bool valid = true;
    };
    // The rows of the elements that failed since the last call, in the file's order, so that they
    // need not wait in memory until the file is complete.
    QList<FailedElement> takeRows();
    // The file is complete: waits until it is checked, and gives the rows not yet taken. A failure
    // of the check itself throws.
    Outcome finish();

private:
    void run();
    static int Read(void* self, char* buffer, int length);
    void handOver();

    QString m_baseNode;
    RecordNaming m_naming;
    QByteArray m_url;
    FileSchema m_schema;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    QByteArray m_chunk;               // written, not yet handed over (the writer's own)
    std::deque<QByteArray> m_pending; // handed over, not yet read, the first from m_offset on
    qsizetype m_offset = 0;
    qsizetype m_unread = 0; // the bytes of m_pending not yet read
    bool m_ended = false;   // the writer has finished the file
    bool m_stopped = false; // the file will never be finished: the reader is told so
    bool m_done = false;    // the thread has ended
    Outcome m_outcome;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

} // namespace quillon
