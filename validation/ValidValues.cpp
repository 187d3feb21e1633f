#include "validation/ValidValues.h"

#include <libxml/tree.h>

namespace quillon {

namespace {

constexpr std::size_t kMostKept = 4096;

} // namespace

// The element's name and text, or false where more than those could make it valid or not.
bool ValidValues::keyOf(const xmlNode& element) {
    if (element.type != XML_ELEMENT_NODE || element.ns || element.nsDef || element.properties)
        return false;
    const xmlNode* text = element.children;
    if (text && (text->type != XML_TEXT_NODE || text->next))
        return false;
    m_key.assign(reinterpret_cast<const char*>(element.name));
    m_key.push_back('\0');
    if (text && text->content)
        m_key.append(reinterpret_cast<const char*>(text->content));
    return true;
}

bool ValidValues::known(const xmlNode& element) {
    return keyOf(element) && m_valid.count(m_key) != 0;
}

void ValidValues::add(const xmlNode& element) {
    if (!keyOf(element))
        return;
    if (m_valid.size() >= kMostKept)
        m_valid.clear();
    m_valid.insert(m_key);
}

} // namespace quillon
