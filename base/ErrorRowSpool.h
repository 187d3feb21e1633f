#pragma once

#include "base/ErrorList.h"

#include <functional>
#include <memory>

namespace quillon {

class SpoolFile;

// The rows of an error list kept in a temporary file rather than in memory, for a front end that
// prints them after the run instead of showing them: read back in order, as often as needed. The
// copies of a spool share its rows. A file that cannot be made, written or read throws
// QuillonError.
class ErrorRowSpool {
public:
    void add(const ErrorList::Row& row);
    bool isEmpty() const { return m_count == 0; }
    void forEach(const std::function<void(const ErrorList::Row&)>& each) const;
    // Writes out what is still buffered, so that a file that cannot take the rows (a full disk)
    // says so before a report that prints them has begun.
    void flush() const;

private:
    std::shared_ptr<SpoolFile> m_file; // made with the first row
    qsizetype m_count = 0;
};

} // namespace quillon
