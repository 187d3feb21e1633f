#pragma once

#include "base/FileRecord.h"

#include <libxml/tree.h>
#include <memory>
#include <utility>

namespace quillon {

// Gives the record a failing element belongs to (the block that holds it), as the file holds it:
// its lines, where it starts, the values of the elements the naming gives, and the line of the
// failing element. A block's values are read once for all its failing elements, which share them.
// It lives no longer than the nodes it is shown.
class RecordReader {
public:
    // The ordinal is the place of the blocks it is shown among the file's records (0: unknown).
    RecordReader(const RecordNaming& naming, int ordinal) : m_naming(naming), m_ordinal(ordinal) {}
    std::shared_ptr<const FileRecord> recordOf(const xmlNode& failing);
    // The record of a block for a failure of the block itself, found at that line of the file.
    std::shared_ptr<const FileRecord> recordOfBlock(const xmlNode& block, long line);

private:
    void read(const xmlNode* block);

    const RecordNaming& m_naming;
    int m_ordinal;
    const xmlNode* m_block = nullptr;
    FileRecord m_record; // of m_block
};

// The lines of the file an element spans: where it starts and where it ends.
std::pair<long, long> LinesOf(const xmlNode& element);

} // namespace quillon
