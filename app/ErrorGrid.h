#pragma once

class QTableView;

namespace quillon {

class ErrorList;

// Lays the error grid out on the error list: the header row in light grey, the hidden Code column,
// Type 150 and Error 350 pixels wide, word wrap on and each added row fitted to its text, so that a
// message with line breaks shows all its lines.
void SetupErrorGrid(QTableView& grid, ErrorList& rows);

} // namespace quillon
