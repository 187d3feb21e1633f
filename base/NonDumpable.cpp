#include "base/NonDumpable.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/prctl.h>
#endif

namespace quillon {

// On Windows no core file is written, and any process of the same user may read another's memory
// whatever a process asks; what can be kept off is the crash dialog that offers to send a dump.
void MakeNonDumpable() {
#ifndef QUILLON_SANITIZE
#ifdef _WIN32
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
#else
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
#endif
}

bool IsDumpable() {
#ifdef _WIN32
    return (GetErrorMode() & SEM_NOGPFAULTERRORBOX) == 0;
#else
    return prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0;
#endif
}

} // namespace quillon
