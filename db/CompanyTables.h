#pragma once

#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quillon {

class DbSession;

// Whether each of a list of data files holds a company table, asked in the background from the
// moment it is made: a few at once, each thread on a connection of its own with the session's
// password and limits, in the order of the list, so that the first answers are there while the
// later ones are still asked.
class CompanyTables {
public:
    CompanyTables(const DbSession& session, QStringList dataFiles, int width);
    // Asks no more and waits for the questions under way.
    ~CompanyTables();
    CompanyTables(const CompanyTables&) = delete;
    CompanyTables& operator=(const CompanyTables&) = delete;

    // The answer for the data file at `index`, once it is there: nullopt where it could not be
    // asked (no connection, say).
    std::optional<bool> held(qsizetype index);

private:
    void ask(const DbSession& session, int thread);

    const QStringList m_dataFiles;
    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::vector<std::optional<bool>> m_held;
    std::vector<bool> m_asked;
    std::atomic<qsizetype> m_next = 0;
    std::vector<std::thread> m_threads;
};

} // namespace quillon
