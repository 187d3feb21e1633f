#include "validation/FailedRecord.h"

#include "validation/LibXml.h"

#include <cstddef>

namespace quillon {

namespace {

struct BufferFree {
    void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};

// libxml2 keeps lines up to 65535 on every node; past that (with XML_PARSE_BIG_LINES) only on text
// nodes, as the line the parser was on when it had read the text.
constexpr unsigned short kLastKeptLine = 65535;

int LineBreaksIn(const xmlChar* text) {
    int count = 0;
    for (const xmlChar* c = text; c && *c; ++c)
        count += *c == '\n';
    return count;
}

// The line breaks of the node's content as xmlNodeGetContent joins it (an element's text and
// CDATA at any depth, an entity's replacement), counted where they lie rather than joined.
int LineBreaks(const xmlNode& node) {
    switch (node.type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        return LineBreaksIn(node.content);
    case XML_ELEMENT_NODE: {
        int count = 0;
        for (const xmlNode* child = node.children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE || child->type == XML_TEXT_NODE ||
                child->type == XML_CDATA_SECTION_NODE || child->type == XML_ENTITY_REF_NODE)
                count += LineBreaks(*child);
        return count;
    }
    default: {
        xmlChar* content = xmlNodeGetContent(&node);
        const int count = LineBreaksIn(content);
        xmlFree(content);
        return count;
    }
    }
}

// The line an element starts on: where the text before it ends, where the element before it starts
// plus its line breaks, or where its parent starts.
long LineOf(const xmlNode& element) {
    if (element.line != kLastKeptLine)
        return element.line;
    if (const xmlNode* before = element.prev) {
        if (before->type == XML_TEXT_NODE)
            return before->psvi ? long(reinterpret_cast<std::ptrdiff_t>(before->psvi))
                                : before->line;
        return LineOf(*before) + LineBreaks(*before);
    }
    return element.parent && element.parent->type == XML_ELEMENT_NODE ? LineOf(*element.parent)
                                                                      : element.line;
}

// The text of the block's first child element of that name, or empty.
QString ValueOf(const xmlNode& block, const QString& name) {
    if (name.isEmpty())
        return {};
    const QByteArray wanted = name.toUtf8();
    for (const xmlNode* child = block.children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE ||
            !xmlStrEqual(child->name, xml::Chars(wanted.constData())))
            continue;
        xmlChar* content = xmlNodeGetContent(child);
        const QString text = xml::Text(content);
        xmlFree(content);
        return text;
    }
    return {};
}

// The block written out again. The reader has let go of the text before the block, so its start
// tag takes the indentation of its end tag.
QStringList BlockLines(const xmlNode& block) {
    QString indent;
    if (const xmlNode* last = block.last; last && last->type == XML_TEXT_NODE)
        indent = xml::Text(last->content).section(QLatin1Char('\n'), -1);
    const std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
    if (!buffer || xmlNodeDump(buffer.get(), block.doc, const_cast<xmlNode*>(&block), 0, 0) < 0)
        return {};
    return (indent + xml::Text(xmlBufferContent(buffer.get()))).split(QLatin1Char('\n'));
}

// The line of the block's lines that holds the child: the line breaks of what comes before it.
int PlaceIn(const xmlNode& child) {
    int place = 0;
    for (const xmlNode* before = child.prev; before; before = before->prev)
        place += LineBreaks(*before);
    return place;
}

} // namespace

std::pair<long, long> LinesOf(const xmlNode& element) {
    long start = LineOf(element);
    // Past line 65535, of a block whose text before it the reader has let go: its first text
    // keeps the line where it ends.
    if (element.line == kLastKeptLine && !element.prev && element.children &&
        element.children->type == XML_TEXT_NODE && element.children->psvi)
        start = long(reinterpret_cast<std::ptrdiff_t>(element.children->psvi)) -
                LineBreaks(*element.children);
    return {start, start + LineBreaks(element)};
}

std::shared_ptr<const FileRecord> RecordReader::recordOfBlock(const xmlNode& block, long line) {
    read(&block);
    auto record = std::make_shared<FileRecord>(m_record);
    record->line = int(line);
    const long place = line - LinesOf(block).first;
    record->failing = place >= 0 && place < record->lines.size() ? int(place) : -1;
    return record;
}

void RecordReader::read(const xmlNode* block) {
    if (!m_block || block != m_block) {
        m_block = block;
        m_record = FileRecord();
        m_record.kind = m_naming.kind;
        m_record.label = m_naming.label;
        m_record.ordinal = m_ordinal;
        if (m_block && m_block->type == XML_ELEMENT_NODE) {
            m_record.number = ValueOf(*m_block, m_naming.number);
            m_record.date = ValueOf(*m_block, m_naming.date);
            m_record.party = ValueOf(*m_block, m_naming.party);
            m_record.lines = BlockLines(*m_block);
        }
    }
}

std::shared_ptr<const FileRecord> RecordReader::recordOf(const xmlNode& failing) {
    read(failing.parent);
    // The copy shares the texts of the block's record; only the lines are the element's own.
    auto record = std::make_shared<FileRecord>(m_record);
    record->line = int(LineOf(failing));
    const int place = PlaceIn(failing);
    record->failing = place < record->lines.size() ? place : -1;
    return record;
}

} // namespace quillon
