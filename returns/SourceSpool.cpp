#include "returns/SourceSpool.h"

#include <algorithm>
#include <cstring>

namespace quillon {

namespace {

// A record: its entry's number and its party's account (little-endian as the machine keeps them;
// the file lives and dies with the run), then the entry noun's index, 0x7f for none, with the top
// bit set where the party is known.
constexpr qint64 kRecordSize = 17;
constexpr unsigned char kNoEntry = 0x7f;
constexpr unsigned char kHasParty = 0x80;

} // namespace

void SourceSpool::add(const RecordSource& source) {
    unsigned char entry = kNoEntry;
    if (source.entry) {
        const auto known = std::find(m_entries.begin(), m_entries.end(), source.entry);
        entry = static_cast<unsigned char>(known - m_entries.begin());
        if (known == m_entries.end())
            m_entries.push_back(source.entry);
    }
    char record[kRecordSize];
    const std::int64_t party = source.party.value_or(0);
    std::memcpy(record, &source.number, 8);
    std::memcpy(record + 8, &party, 8);
    record[16] = char(entry | (source.party ? kHasParty : 0));
    if (m_file.write(record, kRecordSize) != kRecordSize)
        m_file.failed();
    ++m_count;
}

std::optional<RecordSource> SourceSpool::at(int ordinal) {
    if (ordinal < 1 || ordinal > m_count)
        return std::nullopt;
    char record[kRecordSize];
    if (!m_file.seek((ordinal - 1) * kRecordSize) ||
        m_file.read(record, kRecordSize) != kRecordSize)
        m_file.failed();
    m_file.seek(m_count * kRecordSize); // where the next record goes
    RecordSource source;
    std::int64_t party = 0;
    std::memcpy(&source.number, record, 8);
    std::memcpy(&party, record + 8, 8);
    const unsigned char flags = static_cast<unsigned char>(record[16]);
    const unsigned char entry = flags & ~kHasParty;
    source.entry = entry < m_entries.size() ? m_entries[entry] : nullptr;
    if (flags & kHasParty)
        source.party = party;
    return source;
}

} // namespace quillon
