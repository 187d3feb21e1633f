#include "base/NonDumpable.h"

#include <sys/prctl.h>

namespace quillon {

void MakeNonDumpable() {
#ifndef QUILLON_SANITIZE
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

bool IsDumpable() {
    return prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0;
}

} // namespace quillon
