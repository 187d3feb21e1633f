/*
 * Validates records on a worker thread while the caller goes on handing them over. add() puts a
 * record in a bounded queue, run() takes it out, builds it as a small XML block and has its
 * children checked, and finish() closes the queue, waits for the thread and returns the result or
 * rethrows its failure. While the thread runs, one mutex guards the queue, the closed flag and the
 * failure, and one condition variable wakes both sides.
 */
#include "validation/BlockValidator.h"

#include "base/QuillonError.h"
#include "validation/XmlValidation.h"

#include <vector>

namespace quillon {

namespace {

// Enough to keep the thread busy, few enough to keep memory flat however large the month.
constexpr std::size_t kMostWaiting = 2048;

} // namespace

BlockValidator::BlockValidator(const QString& xsdPath, const QString& baseNode)
    : m_baseNode(baseNode.toUtf8()), m_schema(CompileSchema(xsdPath, baseNode)),
      m_validator(xmlSchemaNewValidCtxt(m_schema.get())) {
    if (!m_validator)
        throw QuillonError(1, QStringLiteral("Validate"),
                           QStringLiteral("The schema could not be prepared for validation.\n"));
    m_thread = std::thread([this] { run(); });
}

BlockValidator::~BlockValidator() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        // Drops what still waits, so the thread ends after the record in hand instead of working
        // through the queue.
        m_waiting.clear();
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void BlockValidator::add(Record record) {
    std::unique_lock lock(m_mutex);
    // With 2048 records waiting the caller blocks until run() takes one; a failure must wake it
    // too, since nothing is taken after that.
    m_changed.wait(lock, [this] { return m_waiting.size() < kMostWaiting || m_failure; });
    if (m_failure)
        return; // finish() reports it
    m_waiting.push_back(std::move(record));
    lock.unlock();
    m_changed.notify_all();
}

BlockValidator::Outcome BlockValidator::finish() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
    // To be reached once, as a second join would throw; after it the members can be read without
    // the lock.
    m_thread.join();
    if (m_failure)
        std::rethrow_exception(m_failure);
    return m_outcome;
}

void BlockValidator::run() {
    // One small document holds the block being validated, as the parser would have built it from
    // the file: an element per child with its text, none for an empty one.
    xml::Doc document(xmlNewDoc(xml::Chars("1.0")));
    xmlNode* root = xmlNewDocNode(document.get(), nullptr, xml::Chars("Details"), nullptr);
    xmlDocSetRootElement(document.get(), root);
    int position = 0;
    try {
        for (;;) {
            Record record;
            {
                std::unique_lock lock(m_mutex);
                // Closing does not cut the queue short: the loop returns once it is both closed
                // and empty.
                m_changed.wait(lock, [this] { return !m_waiting.empty() || m_closed; });
                if (m_waiting.empty())
                    return;
                record = std::move(m_waiting.front());
                m_waiting.pop_front();
            }
            m_changed.notify_all();

            xmlNode* block = xmlNewChild(root, nullptr, xml::Chars(m_baseNode.constData()), nullptr);
            std::vector<xmlNode*> children;
            for (const auto& [element, text] : record) {
                xmlNode* child = xmlNewChild(block, nullptr, xml::Chars(element.constData()), nullptr);
                const QByteArray content = text.toUtf8();
                if (!content.isEmpty())
                    xmlNodeAddContentLen(child, xml::Chars(content.constData()), int(content.size()));
                children.push_back(child);
            }
            const bool valid = ValidateEach(children, m_validator.get(), position,
                                            [this](const QString& row) { m_outcome.rows << row; });
            m_outcome.valid = m_outcome.valid && valid;
            // xmlFreeNode does not detach a node, so it is unlinked first; the document never
            // holds more than one block.
            xmlUnlinkNode(block);
            xmlFreeNode(block);
        }
    } catch (...) {
        std::lock_guard lock(m_mutex);
        m_failure = std::current_exception();
        m_waiting.clear();
        m_changed.notify_all();
    }
}

} // namespace quillon
