#pragma once

#include "base/FileRecord.h"

#include <libxml/tree.h>
#include <memory>

namespace quillon {

// Gives the record a failing element belongs to (the block that holds it), as the file holds it:
// its lines, where it starts, the values of the elements the naming gives, and the line of the
// failing element. A block's values are read once for all its failing elements, which share them.
// It lives no longer than the nodes it is shown.
class RecordReader {
public:
    explicit RecordReader(const RecordNaming& naming) : m_naming(naming) {}
    std::shared_ptr<const FileRecord> recordOf(const xmlNode& failing);

private:
    const RecordNaming& m_naming;
    const xmlNode* m_block = nullptr;
    FileRecord m_record; // of m_block
};

} // namespace quillon
