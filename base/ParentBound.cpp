#include "base/ParentBound.h"

#include <csignal>
#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace quillon {

void EndWithParent([[maybe_unused]] qint64 parentPid) {
#if defined(__linux__)
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have ended between starting this process and the line above.
    if (parentPid > 0 && getppid() != pid_t(parentPid))
        raise(SIGTERM);
#endif
}

ChildJob::ChildJob() {
#ifdef _WIN32
    m_job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (m_job)
        SetInformationJobObject(m_job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
#endif
}

ChildJob::~ChildJob() {
#ifdef _WIN32
    // The children have ended by now; closing the handle ends any that has not.
    if (m_job)
        CloseHandle(m_job);
#endif
}

void ChildJob::add([[maybe_unused]] qint64 pid) {
#ifdef _WIN32
    if (!m_job)
        return;
    if (HANDLE process = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(pid))) {
        AssignProcessToJobObject(m_job, process);
        CloseHandle(process);
    }
#endif
}

} // namespace quillon
