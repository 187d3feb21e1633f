#include "validation/XmlValidation.h"

#include "base/ErrorList.h"
#include "base/QuillonError.h"
#include "base/RegularFile.h"
#include "validation/ChildDeclarations.h"
#include "validation/FailedRecord.h"

#include <QFile>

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

xml::Schema CompileSchema(const QString& xsdPath, const QString& baseNode) {
    const QString failed = QStringLiteral("Load XSD failed: ");
    QString reason;
    xml::Doc schemaDoc = xml::ReadDocument(xsdPath, reason);
    if (!schemaDoc)
        throw ValidateError(ErrorCode::LoadFailed, failed + reason);
    DeclareChildrenGlobally(*schemaDoc, baseNode);

    xml::ParserMessages messages;
    xml::SchemaParser parser(xmlSchemaNewDocParserCtxt(schemaDoc.get()));
    if (!parser)
        throw ValidateError(ErrorCode::LoadFailed,
                            failed + QStringLiteral("the schema could not be read.\n"));
    xmlSchemaSetParserStructuredErrors(parser.get(), xml::ParserMessages::collect, &messages);
    xml::Schema schema(xmlSchemaParse(parser.get()));
    if (!schema)
        throw ValidateError(ErrorCode::LoadFailed,
                            failed + (messages.text.isEmpty()
                                          ? QStringLiteral("the schema is not valid.\n")
                                          : messages.text));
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

bool ValidateNodes(xmlDoc* document, const std::vector<xmlNode*>* nodes,
                   xmlSchemaValidCtxt* validator, ErrorList& errors) {
    if (!document)
        throw ValidateError(ErrorCode::NoDocument,
                            QStringLiteral("Error in ValidateNodes(): Invalid XMLDoc"));
    if (!nodes)
        throw ValidateError(ErrorCode::NoNodes,
                            QStringLiteral("Error in ValidateNodes(): Invalid Nodes"));
    if (!validator)
        throw ValidateError(ErrorCode::NoSchema,
                            QStringLiteral("Error in ValidateNodes(): Invalid Schema"));

    int position = 0;
    return ValidateEach(*nodes, validator, position, {}, [&errors](const FailedElement& failed) {
        errors.AddErrorRow(failed.text, failed.record);
    });
}

bool ValidateEach(const std::vector<xmlNode*>& nodes, xmlSchemaValidCtxt* validator, int& position,
                  const RecordNaming& naming, const FailureReport& report) {
    bool valid = true;
    RecordReader records(naming);
    xml::ParserMessages messages;
    xmlSchemaSetValidStructuredErrors(validator, xml::ParserMessages::collect, &messages);
    for (xmlNode* node : nodes) {
        ++position;
        messages.text.clear();
        const int result = xmlSchemaValidateOneElement(validator, node);
        if (result == 0)
            continue;
        if (result < 0 && messages.text.isEmpty()) {
            xmlSchemaSetValidStructuredErrors(validator, nullptr, nullptr);
            throw ValidateError(ErrorCode::ElementNotChecked,
                                QStringLiteral("The parser could not validate the element %1.\n")
                                    .arg(NodeName(node)));
        }
        report({InvalidNodeText(NodeName(node), position, messages.text), records.recordOf(*node)});
        valid = false;
    }
    xmlSchemaSetValidStructuredErrors(validator, nullptr, nullptr);
    return valid;
}

bool ValidateStream(xmlTextReader* reader, xmlSchemaValidCtxt* validator, const QString& baseNode,
                    const RecordNaming& naming, const FailureReport& report) {
    xml::ParserMessages parseMessages;
    xmlTextReaderSetStructuredErrorHandler(reader, xml::ParserMessages::collect, &parseMessages);
    const auto parseFailure = [&] {
        return ValidateError(ErrorCode::LoadFailed,
                             QStringLiteral("Load XML failed: ") +
                                 (parseMessages.text.isEmpty()
                                      ? QStringLiteral("the file is not well-formed\n")
                                      : parseMessages.text));
    };
    const QByteArray block = baseNode.toUtf8();
    bool valid = true;
    int position = 0;
    int read = xmlTextReaderRead(reader);
    while (read == 1) {
        if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT ||
            !xmlStrEqual(xmlTextReaderConstLocalName(reader), xml::Chars(block.constData()))) {
            read = xmlTextReaderRead(reader);
            continue;
        }
        xmlNode* expanded = xmlTextReaderExpand(reader);
        if (!expanded)
            throw parseFailure();
        valid = ValidateEach(ChildrenOfBlocks(*expanded, baseNode), validator, position, naming,
                             report) &&
                valid;
        read = xmlTextReaderNext(reader);
    }
    if (read < 0 || !parseMessages.text.isEmpty())
        throw parseFailure();
    return valid;
}

bool ValidateFile(QFile& file, xmlSchemaValidCtxt* validator, const QString& baseNode,
                  const RecordNaming& naming, const FailureReport& report) {
    xml::RefuseExternalResources();
    xml::Reader reader(xmlReaderForFd(file.handle(), QFile::encodeName(file.fileName()).constData(),
                                      nullptr, xml::kReaderOptions));
    if (!reader)
        throw ValidateError(ErrorCode::LoadFailed,
                            QStringLiteral("Load XML failed: the file cannot be read\n"));
    return ValidateStream(reader.get(), validator, baseNode, naming, report);
}

bool ValidateAgainstSchema(const QString& xmlPath, const QString& xsdPath, const QString& baseNode,
                           ErrorList& errors, const RecordNaming& naming) {
    const xml::Schema schema = CompileSchema(xsdPath, baseNode);
    const xml::SchemaValidator validator = NewValidator(schema.get());
    QFile file;
    QString problem;
    if (!OpenRegularFile(file, xmlPath, 0, problem))
        throw ValidateError(
            ErrorCode::LoadFailed,
            QStringLiteral("Load XML failed: cannot open %1: %2\n").arg(xmlPath, problem));
    return ValidateFile(
        file, validator.get(), baseNode, naming,
        [&errors](const FailedElement& failed) { errors.AddErrorRow(failed.text, failed.record); });
}

bool IsXMLValid(const QString& xmlPath, const QString& xsdPath, const QString& baseNode,
                ErrorList& errors, const RecordNaming& naming) {
    return ValidateAgainstSchema(xmlPath, xsdPath, baseNode, errors, naming);
}

} // namespace quillon
