#include "base/RunningMarker.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace quillon {

void MarkRunning() {
#ifdef _WIN32
    // Held until the process ends, however it ends; the system closes it then.
    CreateMutexW(nullptr, FALSE, L"Global\\QuillonRunning");
#endif
}

} // namespace quillon
