#include "validation/StreamValidator.h"

#include "base/QuillonError.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <utility>

namespace quillon {

namespace {

// Enough to keep the reader busy, little enough that memory stays flat however large the file.
constexpr qsizetype kMostPending = 256 << 10;
// Small enough that the reader is never far behind when the file ends: the last chunk is checked
// after the writer is done.
constexpr qsizetype kChunk = 16 << 10;

} // namespace

StreamValidator::StreamValidator(FileSchema schema, const QString& baseNode,
                                 const QString& fileName, const RecordNaming& naming)
    : m_baseNode(baseNode), m_naming(naming), m_url(QFile::encodeName(fileName)),
      m_schema(std::move(schema)) {
    xml::RefuseExternalResources();
    m_thread = std::thread([this] { run(); });
}

StreamValidator::~StreamValidator() {
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void StreamValidator::write(const QByteArray& bytes) {
    // Handed over in chunks, so that the two threads meet a few hundred times a file, not per line.
    m_chunk.append(bytes);
    if (m_chunk.size() >= kChunk)
        handOver();
}

void StreamValidator::handOver() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_unread < kMostPending || m_done; });
    if (m_done)
        return; // the reader has stopped; finish() says why
    const bool wasEmpty = m_unread == 0;
    // Chunks are handed over whole and leave as they are read: nothing read is moved.
    m_chunk.squeeze(); // what waits holds its bytes, not the room it grew into
    m_unread += m_chunk.size();
    m_pending.push_back(std::exchange(m_chunk, QByteArray()));
    lock.unlock();
    m_chunk.reserve(kChunk + kChunk / 4); // room for the lines that fill it, without growing
    if (wasEmpty)                         // the reader only waits while there is nothing to read
        m_changed.notify_all();
}

QList<FailedElement> StreamValidator::takeRows() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_outcome.rows, {});
}

StreamValidator::Outcome StreamValidator::finish() {
    handOver();
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
    m_thread.join();
    if (m_failure)
        std::rethrow_exception(m_failure);
    return m_outcome;
}

int StreamValidator::Read(void* self, char* buffer, int length) {
    auto* validator = static_cast<StreamValidator*>(self);
    std::unique_lock lock(validator->m_mutex);
    validator->m_changed.wait(lock, [validator] {
        return validator->m_unread > 0 || validator->m_ended || validator->m_stopped;
    });
    if (validator->m_stopped)
        return -1;
    if (validator->m_unread == 0)
        return 0; // the file has ended
    const QByteArray& first = validator->m_pending.front();
    const int count = int(std::min<qsizetype>(first.size() - validator->m_offset, length));
    std::memcpy(buffer, first.constData() + validator->m_offset, std::size_t(count));
    validator->m_offset += count;
    validator->m_unread -= count;
    if (validator->m_offset == first.size()) {
        validator->m_pending.pop_front();
        validator->m_offset = 0;
    }
    lock.unlock();
    validator->m_changed.notify_all();
    return count;
}

void StreamValidator::run() {
    try {
        xml::Reader reader(
            xmlReaderForIO(Read, nullptr, this, m_url.constData(), nullptr, xml::kReaderOptions));
        if (!reader)
            throw QuillonError(ErrorCode::LoadFailed, QStringLiteral("Validate"),
                               QStringLiteral("Load XML failed: the file cannot be read\n"));
        m_outcome.valid = ValidateStream(reader.get(), m_schema, m_baseNode, m_naming,
                                         [this](const FailedElement& failed) {
                                             std::lock_guard lock(m_mutex);
                                             m_outcome.rows << failed;
                                         });
    } catch (...) {
        m_failure = std::current_exception();
    }
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
}

} // namespace quillon
