#pragma once

#include <QByteArrayView>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

namespace quillon {

// The rows of one query, walked forward once, from whichever connection ran it. Values have the
// types that Qt's ODBC driver gives them, so that a row reads the same on either connection:
// numbers of the types numeric and double precision as the server's own text.
class RowSource {
public:
    virtual ~RowSource() = default;
    // Moves to the next row (the first, on the first call); false past the last one. A failure of
    // the query that shows only now throws QuillonError.
    virtual bool next() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QMetaType::Type columnType(int column) const = 0;
    virtual QVariant value(int column) const = 0;
    // The value as text in UTF-8 (a boolean as 1 or 0), nullopt for NULL: read so, a number or a
    // text costs no conversion. It stays valid until the row moves or the column is read again.
    virtual std::optional<QByteArrayView> bytes(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    // How many rows the query returned, where known before the walk; -1 else.
    virtual int rowCount() const = 0;
};

} // namespace quillon
