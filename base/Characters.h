#pragma once

#include <QString>

namespace quillon {

// Texts counted in characters, as the upload files count them: a surrogate pair is one character,
// and a cut never splits one in two.
int CharacterCount(const QString& text);

// Whether a text has the length of a TIN: eleven characters, the company's and a party's alike.
bool HasTinLength(const QString& tin);
QString FirstCharacters(const QString& text, int count);

// The text as one line of well-formed XML 1.0: TAB, LF, CR and every character that XML does not
// allow in a document (the other C0 controls, U+FFFE, U+FFFF, an unpaired surrogate) become one
// space each.
QString XmlCharacters(const QString& text);

// A text from the books or the server as a report shows it: every control character escaped (\t,
// \r, \n, \x01), so that a value can neither break the report's lines nor drive the terminal.
QString Escaped(const QString& text);

// A count with its noun, one or many: "1 bill", "2 bills", "0 bills".
QString Counted(qint64 count, const char* one, const char* many);

} // namespace quillon
