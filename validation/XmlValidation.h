#pragma once

#include "validation/LibXml.h"

#include <QString>

#include <vector>

namespace quillon {

class ErrorList;

// Checks a written upload file against its schema, element by element: every child element of
// every element named baseNode is validated on its own against its declaration, in document order,
// and each one that fails adds a row to the error list (carrying the list's current error type).
// The envelope around the blocks is not checked. True when no element failed. A schema or file
// that cannot be loaded or used throws QuillonError (number 1, source "Validate").
bool IsXMLValid(const QString& xmlPath, const QString& xsdPath, const QString& baseNode,
                ErrorList& errors);

bool ValidateAgainstSchema(const QString& xmlPath, const QString& xsdPath, const QString& baseNode,
                           ErrorList& errors);

// Validates each node of the list on its own with the validator, k counting on from `position` (0:
// the list is the first) across the whole list, and goes on after a failure. A missing document or
// list throws.
bool ValidateNodes(xmlDoc* document, const std::vector<xmlNode*>* nodes,
                   xmlSchemaValidCtxt* validator, ErrorList& errors, int* position = nullptr);

// Every child element of every element named baseNode, in document order, below (and including)
// the given element.
std::vector<xmlNode*> ChildrenOfBlocks(xmlNode& element, const QString& baseNode);

// The error-list text for the k-th node, when it failed for that reason.
QString InvalidNodeText(const QString& nodeName, int position, const QString& reason);

} // namespace quillon
