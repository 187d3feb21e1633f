#pragma once

#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace quillon {

// The bills of a recorded run by the hash of their key's text: the hash of each one's values, 16
// bytes a bill in blocks (no copy of the whole as it grows), and whether a bill of the new run has
// met it. Where each one's line is is not kept: the few lines needed again (of the bills changed
// or gone) are found by reading the record once more.
class BillIndex {
public:
    struct Bill {
        std::size_t key;    // the hash of the key's text
        std::size_t values; // the hash of its values' text
    };
    // A bill as read, in the file's order.
    void add(const Bill& bill) { m_bills.push_back(bill); }
    // Once every bill is added: makes the index searchable.
    void seal();
    // The place of the bill of that key, or -1.
    qsizetype find(std::size_t key) const;
    // Whether the bill at that place has values of that hash. A key the record holds on more than
    // one line has no one hash: its first line decides, read again.
    bool sameValues(qsizetype place, std::size_t values) const {
        return !m_twice[std::size_t(place)] && m_bills[std::size_t(place)].values == values;
    }
    void meet(qsizetype place);
    bool met(qsizetype place) const { return m_met[std::size_t(place)]; }
    bool allMet() const { return m_metCount == m_bills.size(); }

private:
    std::deque<Bill> m_bills;
    std::vector<bool> m_twice; // a key on more than one line
    std::vector<bool> m_met;
    std::size_t m_metCount = 0;
    // Where the keys of each leading bits' value begin: a key is then looked for among a few.
    static constexpr int kLeadingBits = 12;
    static std::size_t Leading(std::size_t key);
    std::vector<std::uint32_t> m_starts;
};

} // namespace quillon
