#include "validation/XmlValidation.h"

#include "base/ErrorList.h"
#include "base/QuillonError.h"
#include "validation/ChildDeclarations.h"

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

std::vector<xmlNode*> ChildrenOfBlocks(xmlDoc& document, const QString& baseNode) {
    std::vector<xmlNode*> nodes;
    if (xmlNode* root = xmlDocGetRootElement(&document))
        CollectChildren(root, xml::Chars(baseNode.toUtf8().constData()), nodes);
    return nodes;
}

bool ValidateNodes(xmlDoc* document, const std::vector<xmlNode*>* nodes,
                   xmlSchemaValidCtxt* validator, ErrorList& errors) {
    if (!document)
        throw ValidateError(2, QStringLiteral("Error in ValidateNodes(): Invalid XMLDoc"));
    if (!nodes)
        throw ValidateError(3, QStringLiteral("Error in ValidateNodes(): Invalid Nodes"));
    if (!validator)
        throw ValidateError(4, QStringLiteral("Error in ValidateNodes(): Invalid Schema"));

    bool valid = true;
    xml::Messages messages;
    xmlSchemaSetValidStructuredErrors(validator, xml::Messages::collect, &messages);
    int position = 0;
    for (xmlNode* node : *nodes) {
        ++position;
        messages.text.clear();
        const int result = xmlSchemaValidateOneElement(validator, node);
        if (result == 0)
            continue;
        if (result < 0 && messages.text.isEmpty())
            throw ValidateError(1, QStringLiteral("The parser could not validate the element %1.\n")
                                       .arg(NodeName(node)));
        errors.AddErrorRow(InvalidNodeText(NodeName(node), position, messages.text));
        valid = false;
    }
    xmlSchemaSetValidStructuredErrors(validator, nullptr, nullptr);
    return valid;
}

bool ValidateAgainstSchema(const QString& xmlPath, const QString& xsdPath, const QString& baseNode,
                           ErrorList& errors) {
    const xml::Schema schema = CompileSchema(xsdPath, baseNode);

    QString reason;
    xml::Doc document = xml::ReadDocument(xmlPath, reason);
    if (!document)
        throw ValidateError(1, QStringLiteral("Load XML failed: ") + reason);

    xml::SchemaValidator validator(xmlSchemaNewValidCtxt(schema.get()));
    if (!validator)
        throw ValidateError(1, QStringLiteral("The schema could not be prepared for validation.\n"));
    const std::vector<xmlNode*> nodes = ChildrenOfBlocks(*document, baseNode);
    return ValidateNodes(document.get(), &nodes, validator.get(), errors);
}

bool IsXMLValid(const QString& xmlPath, const QString& xsdPath, const QString& baseNode,
                ErrorList& errors) {
    return ValidateAgainstSchema(xmlPath, xsdPath, baseNode, errors);
}

} // namespace quillon
