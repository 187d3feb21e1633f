#include "db/CompanyTables.h"

#include "base/QuillonError.h"
#include "db/DataFileSelection.h"
#include "db/DbSession.h"

#include <algorithm>

namespace quillon {

CompanyTables::CompanyTables(const DbSession& session, QStringList dataFiles, int width)
    : m_dataFiles(std::move(dataFiles)), m_held(size_t(m_dataFiles.size())),
      m_asked(size_t(m_dataFiles.size())) {
    for (int t = 0; t < std::clamp(int(m_dataFiles.size()), 0, std::max(1, width)); ++t)
        m_threads.emplace_back([this, &session, t] { ask(session, t); });
}

CompanyTables::~CompanyTables() {
    m_next = m_dataFiles.size();
    for (std::thread& thread : m_threads)
        thread.join();
}

std::optional<bool> CompanyTables::held(qsizetype index) {
    std::unique_lock lock(m_mutex);
    m_answered.wait(lock, [this, index] { return bool(m_asked[size_t(index)]); });
    return m_held[size_t(index)];
}

void CompanyTables::ask(const DbSession& session, int thread) {
    // A connection serves the thread that opened it: each thread asks on a session of its own.
    const std::unique_ptr<DbSession> own =
        session.sibling(QStringLiteral("quillon-books-%1").arg(thread));
    for (qsizetype i = m_next++; i < m_dataFiles.size(); i = m_next++) {
        std::optional<bool> held;
        try {
            held = HoldsCompanyTable(*own, m_dataFiles.at(i));
        } catch (const QuillonError&) {
        }
        {
            const std::lock_guard lock(m_mutex);
            m_held[size_t(i)] = held;
            m_asked[size_t(i)] = true;
        }
        m_answered.notify_all();
    }
}

} // namespace quillon
