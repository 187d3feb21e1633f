#pragma once

#include <QtGlobal>
#include <memory>

namespace quillon {

// Child processes that end with the process that started them, however it ends (a crash or
// SIGKILL included), so that none goes on writing its month folder as an orphan.

// The variable through which a child learns its parent's process id.
inline constexpr char kParentVariable[] = "QUILLON_PARENT_PID";

// In a child: asks to be stopped (SIGTERM, so that it stops as a stopped run does) when its parent
// ends, and stops at once where that parent has already ended. Windows ends the children through
// the parent's job (ChildJob).
void EndWithParent(qint64 parentPid);

// In a parent: the job its children are put in, which Windows ends with the parent. Elsewhere
// EndWithParent does the work and this does nothing.
class ChildJob {
public:
    ChildJob();
    ~ChildJob();
    ChildJob(const ChildJob&) = delete;
    ChildJob& operator=(const ChildJob&) = delete;
    void add(qint64 pid);

private:
    void* m_job = nullptr;
};

} // namespace quillon
