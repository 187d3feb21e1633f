#pragma once

#include "base/SpoolFile.h"
#include "returns/ElementOrigin.h"

#include <optional>
#include <vector>

namespace quillon {

// The book entries of a file's records in the order they are written, kept in a temporary file of
// their own (17 bytes a record) so that memory does not grow with the month; read back only for
// the records whose elements fail. A file that cannot be made or written throws QuillonError.
class SourceSpool {
public:
    void add(const RecordSource& source);
    // The entry of the ordinal-th record written (1 the first); nullopt for any other ordinal.
    std::optional<RecordSource> at(int ordinal);

private:
    SpoolFile m_file{QStringLiteral("the book entries of the records written")};
    std::vector<const char*> m_entries; // the few entry nouns met, by the index a record keeps
    qint64 m_count = 0;
};

} // namespace quillon
