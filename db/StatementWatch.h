#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quillon {

// Watches one ODBC statement while it runs, from a thread of its own, and cancels it on the server
// where a stop is asked or it runs past its deadline: the client's own limit, which holds where
// the server's was lifted, and a stop that never waits for the query to end.
class StatementWatch {
public:
    enum Ended { Ran, Stopped, TimedOut };
    // statement: the ODBC statement handle (SQLHSTMT).
    StatementWatch(void* statement, std::chrono::seconds limit);
    ~StatementWatch();
    StatementWatch(const StatementWatch&) = delete;
    StatementWatch& operator=(const StatementWatch&) = delete;

    // Ends the watch once the statement has returned; why it was cancelled, if it was.
    Ended finish();

private:
    void watch(void* statement, std::chrono::steady_clock::time_point deadline);

    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    Ended m_ended = Ran;
    std::thread m_thread;
};

} // namespace quillon
