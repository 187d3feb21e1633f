#pragma once

#include <string>
#include <unordered_set>

struct _xmlNode;

namespace quillon {

// The elements of a file found valid so far, by name and text. An element in no namespace, with
// no attribute and nothing in it but its text, is valid or not by those two alone, whatever its
// place: one met again (a TIN, a name, a date, a zero of every record) need not be validated
// again. Holds a bounded number, forgetting them all when full, so that it does not grow with the
// file.
class ValidValues {
public:
    // Whether the element is such an element, found valid before.
    bool known(const _xmlNode& element);
    // Keeps the element, just found valid, where it is such an element.
    void add(const _xmlNode& element);

private:
    bool keyOf(const _xmlNode& element);

    std::unordered_set<std::string> m_valid;
    std::string m_key; // of the element last asked about
};

} // namespace quillon
