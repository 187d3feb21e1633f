#pragma once

#include "returns/ReturnKind.h"

#include <QList>
#include <stdexcept>
#include <vector>

namespace quillon {

// A value for each of a list of kinds (every kind, by default), in the kinds' order, found by the
// kind itself rather than by a position.
template <typename T> class PerKind {
public:
    struct Entry {
        const ReturnKind* kind;
        T value;
    };

    PerKind() : PerKind(FileKinds()) {}
    explicit PerKind(const QList<const ReturnKind*>& kinds) {
        m_entries.reserve(std::size_t(kinds.size()));
        for (const ReturnKind* kind : kinds)
            m_entries.push_back({kind, T{}});
    }

    T& operator[](const ReturnKind& kind) { return find(kind).value; }
    const T& operator[](const ReturnKind& kind) const {
        return const_cast<PerKind*>(this)->find(kind).value;
    }

    QList<const ReturnKind*> kinds() const {
        QList<const ReturnKind*> kinds;
        for (const Entry& entry : m_entries)
            kinds << entry.kind;
        return kinds;
    }
    std::size_t size() const { return m_entries.size(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    Entry& find(const ReturnKind& kind) {
        for (Entry& entry : m_entries)
            if (entry.kind == &kind)
                return entry;
        throw std::out_of_range("a kind that this collection does not hold");
    }

    std::vector<Entry> m_entries;
};

} // namespace quillon
