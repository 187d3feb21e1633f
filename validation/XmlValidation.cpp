#include "validation/XmlValidation.h"

#include "base/ErrorList.h"
#include "base/QuillonError.h"
#include "base/RegularFile.h"
#include "validation/ChildDeclarations.h"
#include "validation/FailedRecord.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <set>
#include <utility>

namespace quillon {

namespace {

const QString kSource = QStringLiteral("Validate");

QuillonError ValidateError(ErrorCode code, const QString& description) {
    return QuillonError(code, kSource, description);
}

QString NodeName(const xmlNode* node) {
    const QString name = xml::Text(node->name);
    return node->ns && node->ns->prefix ? xml::Text(node->ns->prefix) + QLatin1Char(':') + name
                                        : name;
}

// Walks the elements below parent in document order, taking each one whose parent is a block.
void CollectChildren(xmlNode* parent, const xmlChar* baseNode, std::vector<xmlNode*>& nodes) {
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        // Only the local name is compared, and a child is added before its own children are
        // visited. With base node B, a B holding a and an inner B that holds c gives a, B, c: the
        // inner block counts both as a child and as a block.
        if (xmlStrEqual(parent->name, baseNode))
            nodes.push_back(child);
        CollectChildren(child, baseNode, nodes);
    }
}

} // namespace

namespace {

const QString kSchemaFailed = QStringLiteral("Load XSD failed: ");

// Takes the tree by non-const reference because libxml2 may modify a document while it parses a
// schema from it. The caller keeps ownership of the tree.
xml::Schema Compiled(xmlDoc& document) {
    xml::ParserMessages messages;
    xml::SchemaParser parser(xmlSchemaNewDocParserCtxt(&document));
    if (!parser)
        throw ValidateError(ErrorCode::LoadFailed,
                            kSchemaFailed + QStringLiteral("the schema could not be read.\n"));
    xmlSchemaSetParserStructuredErrors(parser.get(), xml::ParserMessages::collect, &messages);
    xml::Schema schema(xmlSchemaParse(parser.get()));
    if (!schema)
        throw ValidateError(ErrorCode::LoadFailed,
                            kSchemaFailed + (messages.text.isEmpty()
                                                 ? QStringLiteral("the schema is not valid.\n")
                                                 : messages.text));
    return schema;
}

xml::Doc SchemaDocument(const QString& xsdPath) {
    Attempt<xml::Doc> document = xml::ReadDocument(xsdPath);
    if (!document)
        throw ValidateError(ErrorCode::LoadFailed, kSchemaFailed + document.problem());
    return std::move(*document);
}

} // namespace

xml::Schema CompileSchema(const QString& xsdPath, const QString& baseNode) {
    xml::Doc document = SchemaDocument(xsdPath);
    // xmlSchemaValidateOneElement looks its element up among the schema's global declarations, so
    // a child declared only inside a type would not be found without this step.
    DeclareChildrenGlobally(*document, baseNode);
    return Compiled(*document);
}

FileSchema LoadFileSchema(const QString& xsdPath, const QString& baseNode) {
    xml::Doc document = SchemaDocument(xsdPath);
    const xml::Doc asItStands(xmlCopyDoc(document.get(), 1));
    if (!asItStands)
        throw ValidateError(ErrorCode::LoadFailed,
                            kSchemaFailed + QStringLiteral("the schema could not be read.\n"));
    const xml::Doc blockAlone(xmlCopyDoc(document.get(), 1));
    DeclareChildrenGlobally(*document, baseNode);
    FileSchema schema;
    schema.elementSchema = Compiled(*document);
    schema.elements = NewValidator(schema.elementSchema.get());
    schema.wholeSchema = Compiled(*asItStands);
    schema.wholeVerdictSuffices = VerdictsAloneFollowTheWhole(*asItStands);
    schema.whole = NewValidator(schema.wholeSchema.get());
    // Without it the whole file's failures are placed by their names and lines alone.
    if (blockAlone && DeclareBlockGlobally(*blockAlone, baseNode)) {
        try {
            schema.blockSchema = Compiled(*blockAlone);
            schema.block = NewValidator(schema.blockSchema.get());
        } catch (const QuillonError&) {
            schema.blockSchema.reset();
        }
    }
    return schema;
}

// The context keeps a plain pointer to the schema and does not own it, so the schema must outlive
// the context. FileSchema therefore carries each pair together.
xml::SchemaValidator NewValidator(xmlSchema* schema) {
    xml::SchemaValidator validator(xmlSchemaNewValidCtxt(schema));
    if (!validator)
        throw ValidateError(ErrorCode::LoadFailed,
                            QStringLiteral("The schema could not be prepared for validation.\n"));
    return validator;
}

QString InvalidNodeText(const QString& nodeName, int position, const QString& reason) {
    const QString numbered =
        position > 0 ? QStringLiteral(" (") + QString::number(position) + QLatin1Char(')')
                     : QString();
    return QLatin1Char('<') + nodeName + QLatin1Char('>') + numbered +
           QStringLiteral(" is not valid : \r\nReason :") + reason;
}

std::vector<xmlNode*> ChildrenOfBlocks(xmlNode& element, const QString& baseNode) {
    std::vector<xmlNode*> nodes;
    // The UTF-8 temporary lives until the end of this full expression, which covers the whole
    // recursive walk. The collected pointers still belong to the element's tree.
    CollectChildren(&element, xml::Chars(baseNode.toUtf8().constData()), nodes);
    return nodes;
}

bool ValidateEach(const std::vector<xmlNode*>& nodes, xmlSchemaValidCtxt* validator,
                  ValidValues& valid, int& position, const RecordNaming& naming,
                  const FailureReport& report, int ordinal, std::vector<const xmlNode*>* failed) {
    bool allValid = true;
    RecordReader records(naming, ordinal);
    xml::ParserMessages messages;
    xmlSchemaSetValidStructuredErrors(validator, xml::ParserMessages::collect, &messages);
    for (xmlNode* node : nodes) {
        ++position;
        if (valid.known(*node))
            continue;
        messages.text.clear();
        messages.facet.reset();
        const int result = xmlSchemaValidateOneElement(validator, node);
        if (result == 0) {
            valid.add(*node);
            continue;
        }
        if (result < 0 && messages.text.isEmpty()) {
            xmlSchemaSetValidStructuredErrors(validator, nullptr, nullptr);
            throw ValidateError(ErrorCode::ElementNotChecked,
                                QStringLiteral("The parser could not validate the element %1.\n")
                                    .arg(NodeName(node)));
        }
        report({InvalidNodeText(NodeName(node), position, messages.text), records.recordOf(*node),
                NodeName(node), FacetHint(messages.facet), true});
        if (failed)
            failed->push_back(node);
        allValid = false;
    }
    xmlSchemaSetValidStructuredErrors(validator, nullptr, nullptr);
    return allValid;
}

namespace {

// What the reader's whole-file validation found: each failure's element, line and reason, kept
// until the block it belongs to has been read.
struct WholeFailure {
    QString element;
    long line = 0;
    QString reason;
};

// The reader's messages: the parser's own, and the whole-file validation's, which the reader
// passes on to the same handler.
struct StreamMessages {
    QString parse;
    std::vector<WholeFailure> whole;

    static void collect(void* self, xmlError* error) {
        if (!error || !error->message)
            return;
        auto* messages = static_cast<StreamMessages*>(self);
        const QString text = QString::fromUtf8(error->message);
        if (error->domain != XML_FROM_SCHEMASV) {
            messages->parse += QStringLiteral("line %1: ").arg(error->line) + text;
            return;
        }
        // "Element 'TaxCh': ..." names the element; the node is not at hand while streaming.
        static const QString named = QStringLiteral("Element '");
        const qsizetype end = text.indexOf(QLatin1Char('\''), named.size());
        messages->whole.push_back({text.startsWith(named) && end > 0
                                       ? text.mid(named.size(), end - named.size())
                                       : QString(),
                                   long(error->line), text});
    }
};

// An element's name as the whole file's validation gives it: {namespace}name.
QString ExpandedName(const xmlNode& element) {
    const QString name = xml::Text(element.name);
    return element.ns && element.ns->href
               ? QLatin1Char('{') + xml::Text(element.ns->href) + QLatin1Char('}') + name
               : name;
}

// Whether a failure of that element and line is the element's: the whole file's validation gives
// the line of its start tag, or of its end tag for what is found there (a child missing).
bool IsAt(const xmlNode& element, const QString& name, long line) {
    if (ExpandedName(element) != name)
        return false;
    const auto [start, end] = LinesOf(element);
    return line == start || line == end;
}

// The elements that failed when a block was validated on its own.
struct BlockFailures {
    std::vector<const xmlNode*> elements;

    static void collect(void* self, xmlError* error) {
        const auto* node = error ? static_cast<const xmlNode*>(error->node) : nullptr;
        if (node && node->type == XML_ELEMENT_NODE)
            static_cast<BlockFailures*>(self)->elements.push_back(node);
    }

    // Validates the block with the validator (none: finds nothing).
    BlockFailures(xmlSchemaValidCtxt* validator, xmlNode& block) {
        if (!validator)
            return;
        xmlSchemaSetValidStructuredErrors(validator, collect, this);
        xmlSchemaValidateOneElement(validator, &block);
        xmlSchemaSetValidStructuredErrors(validator, nullptr, nullptr);
    }

    // The failed element of that name at that line, taken so that each is given once.
    const xmlNode* take(const QString& name, long line) {
        for (const xmlNode*& element : elements)
            if (element && IsAt(*element, name, line))
                return std::exchange(element, nullptr);
        return nullptr;
    }
};

// The first element of that name at that line, at or below element, in document order.
const xmlNode* FindElement(const xmlNode& element, const QString& name, long line) {
    if (IsAt(element, name, line))
        return &element;
    for (const xmlNode* child = element.children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            if (const xmlNode* found = FindElement(*child, name, line))
                return found;
    return nullptr;
}

// Whether the element or one around it, up to the block, has a row already.
bool HasRow(const xmlNode* element, const xmlNode& block,
            const std::vector<const xmlNode*>& failed) {
    for (; element && element != &block; element = element->parent)
        if (std::find(failed.begin(), failed.end(), element) != failed.end())
            return true;
    return false;
}

// Places the whole file's failures, which the reader gives as it reads, in the file: each in the
// block it belongs to, as the row of the very element (found by validating the block on its own,
// or by its name and line where the schema cannot do that), or as the envelope's. A failure of an
// element that has its row already, or lies within one that has, is left out.
class WholePlaces {
public:
    WholePlaces(std::vector<WholeFailure>& failures, const RecordNaming& naming)
        : m_failures(failures), m_naming(naming) {}

    // The failures before that line: outside any block.
    void envelopeBefore(long line) {
        for (; m_taken < m_failures.size() && m_failures[m_taken].line < line; ++m_taken) {
            if (!m_placed.erase(m_taken))
                envelope(m_failures[m_taken]);
            forget(m_taken);
        }
    }

    // The failures up to the block's last line, which the parser has read; its children are
    // numbered from first + 1, and those in failed have their rows.
    void block(xmlNode& block, std::pair<long, long> lines, const std::vector<xmlNode*>& children,
               int first, int ordinal, const std::vector<const xmlNode*>& failed,
               xmlSchemaValidCtxt* alone) {
        const auto [start, end] = lines;
        std::size_t last = m_taken;
        while (last < m_failures.size() && m_failures[last].line <= end)
            ++last;
        if (last == m_taken)
            return;
        BlockFailures exact(alone, block);
        RecordReader records(m_naming, ordinal);
        for (std::size_t f = m_taken; f < last; ++f) {
            if (m_placed.count(f))
                continue;
            const WholeFailure& failure = m_failures[f];
            // What the block alone does not show is its own place in the file.
            const xmlNode* element = alone ? exact.take(failure.element, failure.line)
                                           : FindElement(block, failure.element, failure.line);
            if (!element && IsAt(block, failure.element, failure.line))
                element = &block;
            if (!element && failure.line == end)
                continue; // it may be the next block's, on the same line
            m_placed.insert(f);
            if (element && HasRow(element, block, failed))
                continue;
            if (!element && failure.line == start) {
                envelope(failure); // before the block, on its first line
                continue;
            }
            const auto child = std::find(children.begin(), children.end(), element);
            const QString name = element ? NodeName(element) : failure.element;
            if (child != children.end())
                m_rows.push_back({InvalidNodeText(name, first + int(child - children.begin()) + 1,
                                                  failure.reason),
                                  records.recordOf(**child), name});
            else
                m_rows.push_back({InvalidNodeText(name, 0, failure.reason),
                                  records.recordOfBlock(block, failure.line), name});
        }
        while (m_taken < last && m_placed.count(m_taken)) {
            forget(m_taken);
            m_placed.erase(m_taken++);
        }
    }

    // Whether a failure of the whole file is not placed yet.
    bool pending() const { return m_taken < m_failures.size(); }

    // The rows, once the file has been read to its end.
    const std::vector<FailedElement>& rows() {
        envelopeBefore(std::numeric_limits<long>::max());
        return m_rows;
    }

private:
    // A failure placed needs its words no more: of a file with many, only those still to be
    // placed are held in full.
    void forget(std::size_t failure) {
        m_failures[failure].element = QString();
        m_failures[failure].reason = QString();
    }

    void envelope(const WholeFailure& failure) {
        auto record = std::make_shared<FileRecord>();
        record->kind = m_naming.kind;
        record->line = int(failure.line);
        m_rows.push_back(
            {InvalidNodeText(failure.element, 0, failure.reason), record, failure.element});
    }

    std::vector<WholeFailure>& m_failures;
    const RecordNaming& m_naming;
    std::size_t m_taken = 0;        // the failures before it are placed
    std::set<std::size_t> m_placed; // placed, past m_taken
    std::vector<FailedElement> m_rows;
};

} // namespace

bool ValidateStream(xmlTextReader* reader, FileSchema& schema, const QString& baseNode,
                    const RecordNaming& naming, const FailureReport& report) {
    StreamMessages messages;
    xmlTextReaderSetStructuredErrorHandler(reader, StreamMessages::collect, &messages);
    const xml::RoutedErrors parseErrors(&messages, StreamMessages::collect);
    if (xmlTextReaderSchemaValidateCtxt(reader, schema.whole.get(), 0) != 0)
        throw ValidateError(ErrorCode::LoadFailed,
                            kSchemaFailed +
                                QStringLiteral("the schema cannot be used to check the file.\n"));
    const auto parseFailure = [&] {
        return ValidateError(ErrorCode::LoadFailed,
                             QStringLiteral("Load XML failed: ") +
                                 (messages.parse.isEmpty()
                                      ? QStringLiteral("the file is not well-formed\n")
                                      : messages.parse));
    };
    // An element's rows are reported as they come; the whole file's after them.
    WholePlaces whole(messages.whole, naming);
    std::size_t before = 0; // the whole file's failures before the block being read
    int position = 0;
    int ordinal = 0; // of the block being read
    const QByteArray block = baseNode.toUtf8();
    bool valid = true;
    int read = xmlTextReaderRead(reader);
    while (read == 1) {
        // A record is a block element in no namespace, as the file's path names it.
        if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT ||
            xmlTextReaderConstNamespaceUri(reader) ||
            !xmlStrEqual(xmlTextReaderConstLocalName(reader), xml::Chars(block.constData()))) {
            read = xmlTextReaderRead(reader);
            continue;
        }
        xmlNode* expanded = xmlTextReaderExpand(reader);
        if (!expanded)
            throw parseFailure();
        // The block's lines place the whole file's failures; with none to place (a valid file
        // throughout) they are not counted.
        const bool placing = before < messages.whole.size() || whole.pending();
        const std::pair<long, long> lines = placing ? LinesOf(*expanded) : std::pair{0L, 0L};
        if (placing)
            whole.envelopeBefore(lines.first);
        const std::vector<xmlNode*> children = ChildrenOfBlocks(*expanded, baseNode);
        const int first = position;
        ++ordinal;
        // The reader validated the block as it read it to its end: a block it found nothing in
        // needs its children checked one by one only where their verdicts alone could differ.
        while (before < messages.whole.size() && messages.whole[before].line < lines.first)
            ++before;
        const bool wholePassed =
            before == messages.whole.size() || messages.whole[before].line > lines.second;
        std::vector<const xmlNode*> failed;
        if (wholePassed && schema.wholeVerdictSuffices)
            position += int(children.size());
        else
            valid = ValidateEach(children, schema.elements.get(), schema.validElements, position,
                                 naming, report, ordinal, &failed) &&
                    valid;
        if (placing)
            whole.block(*expanded, lines, children, first, ordinal, failed, schema.block.get());
        read = xmlTextReaderNext(reader);
    }
    if (read < 0 || !messages.parse.isEmpty())
        throw parseFailure();
    const std::vector<FailedElement>& rows = whole.rows();
    for (const FailedElement& row : rows)
        report(row);
    return valid && rows.empty();
}

bool ValidateFile(QFile& file, FileSchema& schema, const QString& baseNode,
                  const RecordNaming& naming, const FailureReport& report) {
    xml::RefuseExternalResources();
    // libxml2 reads from the descriptor directly and does not close it, so the QFile stays the
    // owner and must remain open until the pass is over.
    xml::Reader reader(xmlReaderForFd(file.handle(), QFile::encodeName(file.fileName()).constData(),
                                      nullptr, xml::kReaderOptions));
    if (!reader)
        throw ValidateError(ErrorCode::LoadFailed,
                            QStringLiteral("Load XML failed: the file cannot be read\n"));
    return ValidateStream(reader.get(), schema, baseNode, naming, report);
}

bool ValidateAgainstSchema(const QString& xmlPath, const QString& xsdPath, const QString& baseNode,
                           ErrorList& errors, const RecordNaming& naming) {
    FileSchema schema = LoadFileSchema(xsdPath, baseNode);
    QFile file;
    if (const Attempt<> opened = OpenRegularFile(file, xmlPath, 0); !opened)
        throw ValidateError(
            ErrorCode::LoadFailed,
            QStringLiteral("Load XML failed: cannot open %1: %2\n").arg(xmlPath, opened.problem()));
    return ValidateFile(file, schema, baseNode, naming, [&errors](const FailedElement& failed) {
        errors.AddErrorRow(failed.text, failed.record, failed.hint);
    });
}

bool IsXMLValid(const QString& xmlPath, const QString& xsdPath, const QString& baseNode,
                ErrorList& errors, const RecordNaming& naming) {
    return ValidateAgainstSchema(xmlPath, xsdPath, baseNode, errors, naming);
}

} // namespace quillon
