#include "validation/XmlValidation.h"

#include "base/ErrorList.h"
#include "base/QuillonError.h"
#include "base/RegularFile.h"
#include "validation/ChildDeclarations.h"
#include "validation/FailedRecord.h"

#include <QFile>
#include <limits>
#include <set>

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
        if (xmlStrEqual(parent->name, baseNode))
            nodes.push_back(child);
        CollectChildren(child, baseNode, nodes);
    }
}

} // namespace

namespace {

const QString kSchemaFailed = QStringLiteral("Load XSD failed: ");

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
    QString reason;
    xml::Doc document = xml::ReadDocument(xsdPath, reason);
    if (!document)
        throw ValidateError(ErrorCode::LoadFailed, kSchemaFailed + reason);
    return document;
}

} // namespace

xml::Schema CompileSchema(const QString& xsdPath, const QString& baseNode) {
    xml::Doc document = SchemaDocument(xsdPath);
    DeclareChildrenGlobally(*document, baseNode);
    return Compiled(*document);
}

FileSchema LoadFileSchema(const QString& xsdPath, const QString& baseNode) {
    xml::Doc document = SchemaDocument(xsdPath);
    const xml::Doc asItStands(xmlCopyDoc(document.get(), 1));
    if (!asItStands)
        throw ValidateError(ErrorCode::LoadFailed,
                            kSchemaFailed + QStringLiteral("the schema could not be read.\n"));
    DeclareChildrenGlobally(*document, baseNode);
    FileSchema schema;
    schema.elementSchema = Compiled(*document);
    schema.elements = NewValidator(schema.elementSchema.get());
    schema.wholeSchema = Compiled(*asItStands);
    schema.whole = NewValidator(schema.wholeSchema.get());
    return schema;
}

xml::SchemaValidator NewValidator(xmlSchema* schema) {
    xml::SchemaValidator validator(xmlSchemaNewValidCtxt(schema));
    if (!validator)
        throw ValidateError(ErrorCode::LoadFailed,
                            QStringLiteral("The schema could not be prepared for validation.\n"));
    return validator;
}

QString InvalidNodeText(const QString& nodeName, int position, const QString& reason) {
    return QLatin1Char('<') + nodeName + QStringLiteral("> (") + QString::number(position) +
           QStringLiteral(") is not valid : \r\nReason :") + reason;
}

std::vector<xmlNode*> ChildrenOfBlocks(xmlNode& element, const QString& baseNode) {
    std::vector<xmlNode*> nodes;
    CollectChildren(&element, xml::Chars(baseNode.toUtf8().constData()), nodes);
    return nodes;
}

bool ValidateEach(const std::vector<xmlNode*>& nodes, xmlSchemaValidCtxt* validator,
                  ValidValues& valid, int& position, const RecordNaming& naming,
                  const FailureReport& report, int ordinal) {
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
            messages->parse += text;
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

} // namespace

bool ValidateStream(xmlTextReader* reader, FileSchema& schema, const QString& baseNode,
                    const RecordNaming& naming, const FailureReport& report) {
    StreamMessages messages;
    xmlTextReaderSetStructuredErrorHandler(reader, StreamMessages::collect, &messages);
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
    // An element's rows are reported as they come; the whole file's after them, less those of an
    // element that already has its row.
    std::set<std::pair<QString, long>> failedElements;
    const FailureReport elementRow = [&](const FailedElement& failed) {
        failedElements.insert({failed.element, failed.record ? long(failed.record->line) : 0});
        report(failed);
    };
    std::vector<FailedElement> wholeRows;
    std::size_t taken = 0; // of messages.whole
    int position = 0;
    int ordinal = 0; // of the block being read
    // The failures found up to the given line, outside any block: the envelope's.
    const auto takeEnvelope = [&](long before) {
        for (; taken < messages.whole.size() && messages.whole[taken].line < before; ++taken) {
            const WholeFailure& failure = messages.whole[taken];
            auto record = std::make_shared<FileRecord>();
            record->kind = naming.kind;
            record->line = int(failure.line);
            wholeRows.push_back({InvalidNodeText(failure.element, position, failure.reason), record,
                                 failure.element});
        }
    };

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
        // The whole file's failures before this block, then the block's, which the parser has
        // read to its end.
        const auto [start, end] = LinesOf(*expanded);
        takeEnvelope(start);
        const std::vector<xmlNode*> children = ChildrenOfBlocks(*expanded, baseNode);
        const int first = position;
        ++ordinal;
        valid = ValidateEach(children, schema.elements.get(), schema.validElements, position,
                             naming, elementRow, ordinal) &&
                valid;
        RecordReader records(naming, ordinal);
        for (; taken < messages.whole.size() && messages.whole[taken].line <= end; ++taken) {
            const WholeFailure& failure = messages.whole[taken];
            if (failedElements.count({failure.element, failure.line}))
                continue;
            int at = position;
            std::shared_ptr<const FileRecord> record;
            for (std::size_t i = 0; i < children.size() && !record; ++i)
                if (NodeName(children[i]) == failure.element &&
                    LinesOf(*children[i]).first == failure.line) {
                    at = first + int(i) + 1;
                    record = records.recordOf(*children[i]);
                }
            if (!record)
                record = records.recordOfBlock(*expanded, failure.line);
            wholeRows.push_back(
                {InvalidNodeText(failure.element, at, failure.reason), record, failure.element});
        }
        read = xmlTextReaderNext(reader);
    }
    if (read < 0 || !messages.parse.isEmpty())
        throw parseFailure();
    takeEnvelope(std::numeric_limits<long>::max());
    for (const FailedElement& row : wholeRows)
        report(row);
    return valid && wholeRows.empty();
}

bool ValidateFile(QFile& file, FileSchema& schema, const QString& baseNode,
                  const RecordNaming& naming, const FailureReport& report) {
    xml::RefuseExternalResources();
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
    QString problem;
    if (!OpenRegularFile(file, xmlPath, 0, problem))
        throw ValidateError(
            ErrorCode::LoadFailed,
            QStringLiteral("Load XML failed: cannot open %1: %2\n").arg(xmlPath, problem));
    return ValidateFile(file, schema, baseNode, naming, [&errors](const FailedElement& failed) {
        errors.AddErrorRow(failed.text, failed.record, failed.hint);
    });
}

bool IsXMLValid(const QString& xmlPath, const QString& xsdPath, const QString& baseNode,
                ErrorList& errors, const RecordNaming& naming) {
    return ValidateAgainstSchema(xmlPath, xsdPath, baseNode, errors, naming);
}

} // namespace quillon
