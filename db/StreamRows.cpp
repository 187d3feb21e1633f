#include "db/StreamRows.h"

#include "base/QuillonError.h"
#include "base/StopSignals.h"
#include "db/SessionSettings.h"

#include <QDate>
#include <algorithm>
#include <libpq-fe.h>
#include <utility>
#ifdef _WIN32
#include <winsock2.h>
#else
#include <poll.h>
#endif

namespace quillon {

namespace {

// The server's types that Qt's ODBC driver reads as anything but text.
enum : Oid {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kNumeric = 1700,
};

// The server's own words for a failed query: severity and message, as the ODBC driver passes them.
QString ReasonOf(const PGresult* result, PGconn* connection) {
    const char* message = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!message) {
        const QString reason = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        return reason.isEmpty() ? QStringLiteral("The connection to the server was lost.") : reason;
    }
    const char* severity = PQresultErrorField(result, PG_DIAG_SEVERITY);
    return QString::fromUtf8(severity ? severity : "ERROR") + QStringLiteral(": ") +
           QString::fromUtf8(message);
}

// The end of a statement that went well: of a query's rows, or of a command.
bool EndsWell(ExecStatusType status) {
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}

} // namespace

StreamRows::StreamRows(PGconn* connection, ErrorOf errorOf, int leading, Deadline deadline,
                       ReceivedAnswer received)
    : m_connection(connection), m_errorOf(std::move(errorOf)), m_deadline(deadline),
      m_received(std::move(received)) {
    for (;;) {
        PGresult* result = nextResult();
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status != PGRES_SINGLE_TUPLE && !EndsWell(status))
            fail(result);
        // The columns are known from the first result, a row or the end of an empty result.
        if (leading == 0) {
            m_pending = result;
            describe(m_pending);
            return;
        }
        if (status != PGRES_SINGLE_TUPLE)
            --leading;
        PQclear(result);
    }
}

void StreamRows::fail(PGresult* result) {
    const QString reason = ReasonOf(result, m_connection);
    PQclear(result);
    finish();
    throw m_errorOf(reason);
}

// Waits for the next result while letting nothing else wait: a stop asked or the deadline passed
// cancels the statement, drops what is left of it and throws.
PGresult* StreamRows::nextResult() {
    if (!m_received.results.empty()) {
        PGresult* result = m_received.results.front().result;
        m_received.results.pop_front();
        return result;
    }
    if (m_received.whole)
        return nullptr;
    using namespace std::chrono;
    constexpr milliseconds kLook(100); // how often a stop is looked for while the server works
    while (PQisBusy(m_connection)) {
        const steady_clock::time_point now = steady_clock::now();
        const bool stop = StopAsked();
        if (stop || now >= m_deadline) {
            abandon();
            StopIfAsked();
            throw m_errorOf(QStringLiteral("ERROR: canceling statement due to statement timeout "
                                           "(the program's own limit)"));
        }
        const int wait = int(std::min(kLook, ceil<milliseconds>(m_deadline - now)).count());
#ifdef _WIN32
        WSAPOLLFD socket{SOCKET(PQsocket(m_connection)), POLLRDNORM, 0};
        WSAPoll(&socket, 1, wait);
#else
        pollfd socket{PQsocket(m_connection), POLLIN, 0};
        poll(&socket, 1, wait);
#endif
        if (!PQconsumeInput(m_connection))
            break; // the connection is lost: PQgetResult says so
    }
    return PQgetResult(m_connection);
}

StreamRows::~StreamRows() {
    abandon();
}

namespace {

// A function of the data file can change a setting for the rest of the statement that calls it,
// and with it the form of the values after the call. The server reports such a change at the end
// of the round trip: the list then fails as a whole, before its file can be put in place.
std::optional<QString> SettingChanged(PGconn* connection) {
    for (const ReportedSetting& setting : ReportedSettings()) {
        const char* now = PQparameterStatus(connection, setting.name);
        if (now && qstrcmp(now, setting.value) == 0)
            continue;
        return QStringLiteral("ERROR: the setting %1 was changed to \"%2\" during the list, by a "
                              "function of the data file: its values cannot be read as the books "
                              "hold them")
            .arg(QLatin1String(setting.name), QString::fromUtf8(now ? now : ""));
    }
    return std::nullopt;
}

} // namespace

// An answer received whole was looked at as its end came, before the connection went on.
void StreamRows::checkSettings() {
    const std::optional<QString> changed =
        m_received.whole ? m_received.settingChanged : SettingChanged(m_connection);
    if (changed)
        throw m_errorOf(*changed);
}

namespace {

ReceivedRow RowOf(const PGresult* result) {
    ReceivedRow row;
    const int columns = PQnfields(result);
    row.ends.reserve(std::size_t(columns));
    row.nulls.reserve(std::size_t(columns));
    for (int column = 0; column < columns; ++column) {
        const bool null = PQgetisnull(result, 0, column) != 0;
        if (!null)
            row.text.append(PQgetvalue(result, 0, column), PQgetlength(result, 0, column));
        row.ends.push_back(int(row.text.size()));
        row.nulls.push_back(null);
    }
    return row;
}

} // namespace

bool ReceiveAvailable(PGconn* connection, ReceivedAnswer& received, long long mostBytes) {
    if (received.whole)
        return true;
    // Past the bound the rest stays with the server (libpq would take in all it is sent), as
    // does what follows a statement the server refused: that is said in the list's own turn.
    if (received.refused || received.held >= mostBytes)
        return false;
    if (!PQconsumeInput(connection))
        return false; // the connection is lost: its rows, read in turn, say so
    while (received.held < mostBytes && PQisBusy(connection) == 0) {
        PGresult* result = PQgetResult(connection);
        if (!result) {
            received.whole = true;
            received.settingChanged = SettingChanged(connection);
            return true;
        }
        const ExecStatusType status = PQresultStatus(result);
        ReceivedAnswer::Item item;
        if (status == PGRES_SINGLE_TUPLE && received.rowsBegun) {
            item.row = RowOf(result);
            PQclear(result);
            received.held +=
                item.row.text.size() + qsizetype(item.row.ends.size() * sizeof(int)) + 64;
        } else {
            // A statement's first row tells its columns; its end tells how it went.
            item.result = result;
            received.held += static_cast<long long>(PQresultMemorySize(result));
            received.rowsBegun = status == PGRES_SINGLE_TUPLE;
        }
        received.results.push_back(std::move(item));
        if (status != PGRES_SINGLE_TUPLE && !EndsWell(status)) {
            received.refused = true;
            return false;
        }
    }
    return false;
}

void StreamRows::describe(const PGresult* result) {
    const int columns = PQnfields(result);
    m_names.reserve(size_t(columns));
    m_types.reserve(size_t(columns));
    for (int i = 0; i < columns; ++i) {
        m_names.push_back(QString::fromUtf8(PQfname(result, i)));
        m_types.push_back(PQftype(result, i));
    }
}

bool StreamRows::next() {
    PQclear(m_row);
    m_row = nullptr;
    m_receivedRow.reset();
    if (m_done)
        return false;
    if (!m_pending && !m_received.results.empty() && !m_received.results.front().result) {
        m_receivedRow = std::move(m_received.results.front().row);
        m_received.results.pop_front();
        return true;
    }
    PGresult* result = m_pending ? m_pending : nextResult();
    m_pending = nullptr;
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_TUPLES_OK;
    if (status == PGRES_SINGLE_TUPLE) {
        m_row = result;
        // Often enough that an answer waiting on another connection frees it soon.
        constexpr int kMeanwhileEvery = 64;
        if (m_meanwhile && ++m_rowsRead % kMeanwhileEvery == 0)
            m_meanwhile();
        return true;
    }
    if (!EndsWell(status))
        fail(result);
    PQclear(result);
    finish();
    checkSettings();
    return false;
}

void StreamRows::finish() {
    m_done = true;
    for (const ReceivedAnswer::Item& rest : std::exchange(m_received.results, {}))
        PQclear(rest.result);
    if (m_received.whole)
        return; // the connection is past this answer
    while (PGresult* rest = PQgetResult(m_connection))
        PQclear(rest);
}

void StreamRows::abandon() {
    PQclear(m_row);
    m_row = nullptr;
    PQclear(m_pending);
    m_pending = nullptr;
    if (m_done)
        return;
    for (const ReceivedAnswer::Item& rest : std::exchange(m_received.results, {}))
        PQclear(rest.result);
    if (m_received.whole) {
        m_done = true;
        return;
    }
    // A query still under way is stopped on the server; what is already on its way is read and
    // dropped.
    for (;;) {
        PQconsumeInput(m_connection);
        if (PQisBusy(m_connection) != 0)
            break; // waiting for the server
        PGresult* result = PQgetResult(m_connection);
        if (!result) {
            m_done = true;
            return;
        }
        PQclear(result);
    }
    CancelStatement(m_connection);
    finish();
}

void CancelStatement(PGconn* connection) {
    if (PGcancel* cancel = PQgetCancel(connection)) {
        char error[256];
        PQcancel(cancel, error, int(sizeof error));
        PQfreeCancel(cancel);
    }
}

QMetaType::Type StreamRows::columnType(int column) const {
    switch (m_types[size_t(column)]) {
    case kInt2:
        return QMetaType::Short;
    case kInt4:
        return QMetaType::Int;
    case kInt8:
    case kOid:
        return QMetaType::LongLong;
    case kFloat4:
        return QMetaType::Float;
    case kFloat8:
    case kNumeric:
        return QMetaType::Double;
    case kDate:
        return QMetaType::QDate;
    default:
        return QMetaType::QString;
    }
}

bool StreamRows::isNull(int column) const {
    return m_receivedRow ? bool(m_receivedRow->nulls[std::size_t(column)])
                         : PQgetisnull(m_row, 0, column) != 0;
}

QByteArrayView StreamRows::text(int column) const {
    if (!m_receivedRow)
        return QByteArrayView(PQgetvalue(m_row, 0, column), PQgetlength(m_row, 0, column));
    const std::vector<int>& ends = m_receivedRow->ends;
    const int start = column == 0 ? 0 : ends[std::size_t(column) - 1];
    return QByteArrayView(m_receivedRow->text).sliced(start, ends[std::size_t(column)] - start);
}

std::optional<QByteArrayView> StreamRows::bytes(int column) const {
    if (isNull(column))
        return std::nullopt;
    const QByteArrayView value = text(column);
    if (m_types[size_t(column)] == kBool) // as the ODBC driver gives them
        return QByteArrayView(value.startsWith('t') ? "1" : "0");
    return value;
}

QVariant StreamRows::value(int column) const {
    const Oid type = m_types[size_t(column)];
    if (isNull(column)) {
        // The ODBC driver's NULL of a whole number or a date has that type; others have none.
        if (type == kInt2 || type == kInt4)
            return QVariant(QMetaType::fromType<int>());
        if (type == kInt8 || type == kOid)
            return QVariant(QMetaType::fromType<qlonglong>());
        if (type == kDate)
            return QVariant(QMetaType::fromType<QDate>());
        return QVariant();
    }
    const QByteArrayView text = this->text(column);
    switch (type) {
    case kInt2:
    case kInt4:
        return text.toInt();
    case kInt8:
    case kOid:
        return text.toLongLong();
    case kBool: // the ODBC driver's booleans are characters
        return QString(QLatin1Char(text.startsWith('t') ? '1' : '0'));
    case kDate:
        return QDate::fromString(QLatin1String(text), Qt::ISODate);
    default:
        return QString::fromUtf8(text);
    }
}

} // namespace quillon
