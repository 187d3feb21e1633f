#pragma once

namespace quillon {

// Makes the process non-dumpable: no core file, and no other process of the user may attach to it,
// so the database password held in memory cannot reach a core dump. A sanitizer build leaves this
// out, because its leak checker attaches to the process.
void MakeNonDumpable();

// Whether the process may be dumped or attached to.
bool IsDumpable();

} // namespace quillon
