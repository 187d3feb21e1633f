#include "validation/XmlValidation.h"

#include "base/ErrorList.h"
#include "base/QuillonError.h"
#include "validation/ChildDeclarations.h"

#include <QFile>

namespace quillon {

namespace {

const QString kSource = QStringLiteral("Validate");

QuillonError ValidateError(long number, const QString& description) {
    return QuillonError(number, kSource, description);
}

QString NodeName(const xmlNode* node) {
    const QString name = xml::Text(node->name);
    return node->ns && node->ns->prefix ? xml::Text(node->ns->prefix) + QLatin1Char(':') + name : name;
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

xml::Schema CompileSchema(const QString& xsdPath, const QString& baseNode) {
    QString reason;
    xml::Doc schemaDoc = xml::ReadDocument(xsdPath, reason);
    if (!schemaDoc)
        throw ValidateError(1, QStringLiteral("Load XSD failed: ") + reason);
    DeclareChildrenGlobally(*schemaDoc, baseNode);

    xml::Messages messages;
    const QString failed = QStringLiteral("Load XSD failed: ");
    xml::SchemaParser parser(xmlSchemaNewDocParserCtxt(schemaDoc.get()));
    if (!parser)
        throw ValidateError(1, failed + QStringLiteral("the schema could not be read.\n"));
    xmlSchemaSetParserStructuredErrors(parser.get(), xml::Messages::collect, &messages);
    xml::Schema schema(xmlSchemaParse(parser.get()));
    if (!schema)
        throw ValidateError(1, failed + (messages.text.isEmpty() ? QStringLiteral("the schema is not valid.\n")
                                                                 : messages.text));
    return schema;
}

} // namespace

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
                   xmlSchemaValidCtxt* validator, ErrorList& errors, int* position) {
    if (!document)
        throw ValidateError(2, QStringLiteral("Error in ValidateNodes(): Invalid XMLDoc"));
    if (!nodes)
        throw ValidateError(3, QStringLiteral("Error in ValidateNodes(): Invalid Nodes"));
    if (!validator)
        throw ValidateError(4, QStringLiteral("Error in ValidateNodes(): Invalid Schema"));

    bool valid = true;
    xml::Messages messages;
    xmlSchemaSetValidStructuredErrors(validator, xml::Messages::collect, &messages);
    int first = 0;
    int& k = position ? *position : first;
    for (xmlNode* node : *nodes) {
        ++k;
        messages.text.clear();
        const int result = xmlSchemaValidateOneElement(validator, node);
        if (result == 0)
            continue;
        if (result < 0 && messages.text.isEmpty())
            throw ValidateError(1, QStringLiteral("The parser could not validate the element %1.\n")
                                       .arg(NodeName(node)));
        errors.AddErrorRow(InvalidNodeText(NodeName(node), k, messages.text));
        valid = false;
    }
    xmlSchemaSetValidStructuredErrors(validator, nullptr, nullptr);
    return valid;
}

bool ValidateAgainstSchema(const QString& xmlPath, const QString& xsdPath, const QString& baseNode,
                           ErrorList& errors) {
    const xml::Schema schema = CompileSchema(xsdPath, baseNode);
    xml::SchemaValidator validator(xmlSchemaNewValidCtxt(schema.get()));
    if (!validator)
        throw ValidateError(1, QStringLiteral("The schema could not be prepared for validation.\n"));

    // The file is read as a stream, one block at a time: each block is expanded, its children are
    // validated, and it is freed when the reader moves on, so no tree of the whole file is built.
    const QString failed = QStringLiteral("Load XML failed: ");
    xml::RefuseExternalResources();
    QFile file(xmlPath);
    if (!file.open(QIODevice::ReadOnly))
        throw ValidateError(1, failed + QStringLiteral("cannot open %1: %2\n").arg(xmlPath, file.errorString()));
    xml::Reader reader(xmlReaderForFd(file.handle(), QFile::encodeName(xmlPath).constData(), nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOWARNING));
    if (!reader)
        throw ValidateError(1, failed + QStringLiteral("the file cannot be read\n"));
    xml::Messages parseMessages;
    xmlTextReaderSetStructuredErrorHandler(reader.get(), xml::Messages::collect, &parseMessages);
    const auto parseFailure = [&] {
        return ValidateError(1, failed + (parseMessages.text.isEmpty()
                                              ? QStringLiteral("the file is not well-formed\n")
                                              : parseMessages.text));
    };

    const QByteArray block = baseNode.toUtf8();
    bool valid = true;
    int position = 0;
    int read = xmlTextReaderRead(reader.get());
    while (read == 1) {
        if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT ||
            !xmlStrEqual(xmlTextReaderConstLocalName(reader.get()), xml::Chars(block.constData()))) {
            read = xmlTextReaderRead(reader.get());
            continue;
        }
        xmlNode* expanded = xmlTextReaderExpand(reader.get());
        if (!expanded)
            throw parseFailure();
        const std::vector<xmlNode*> nodes = ChildrenOfBlocks(*expanded, baseNode);
        valid = ValidateNodes(xmlTextReaderCurrentDoc(reader.get()), &nodes, validator.get(), errors,
                              &position) && valid;
        read = xmlTextReaderNext(reader.get());
    }
    if (read < 0 || !parseMessages.text.isEmpty())
        throw parseFailure();
    return valid;
}

bool IsXMLValid(const QString& xmlPath, const QString& xsdPath, const QString& baseNode,
                ErrorList& errors) {
    return ValidateAgainstSchema(xmlPath, xsdPath, baseNode, errors);
}

} // namespace quillon
