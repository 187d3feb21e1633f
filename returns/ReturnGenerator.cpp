#include "returns/ReturnGenerator.h"

#include "base/ErrorList.h"
#include "db/DbSession.h"
#include "returns/Closing.h"
#include "returns/MonthCode.h"
#include "returns/Omission.h"
#include "returns/ReturnPaths.h"

namespace quillon {

ReturnGenerator::ReturnGenerator(ReturnContext& context, const ReturnKind& kind)
    : m_context(context), m_kind(kind), m_monthCode(MonthCode(context.month)),
      m_path(ReturnFilePath(context.programFolder, m_monthCode, kind)) {
    RemoveOlderFile(m_path);
}

bool ReturnGenerator::openList(const QString& query) {
    DbSession& session = m_context.session;
    session.OpenQuery(session.DbRecordset2, session.DbSql2, query);
    return !session.DbRecordset2.eof();
}

Recordset& ReturnGenerator::list() {
    return m_context.session.DbRecordset2;
}

UploadFile& ReturnGenerator::start() {
    m_file.emplace(m_path);
    m_file->writeHead(m_kind, m_context.companyTin, m_context.startYear, m_monthCode);
    return *m_file;
}

void ReturnGenerator::report(const QString& message) {
    ++m_leftOut;
    m_context.errors.addRow(m_kind.sectionCaption, message);
}

void ReturnGenerator::omit(const QString& number, const QString& dateText, const QString& selName) {
    report(OmissionText(m_kind, number, dateText, selName));
}

ReturnOutcome ReturnGenerator::finish() {
    ReturnOutcome outcome;
    outcome.totalText = m_total.text();
    outcome.records = m_file->records();
    outcome.leftOut = m_leftOut;
    outcome.valid = FinishReturn(*m_file, m_kind, m_context);
    outcome.path = m_path;
    return outcome;
}

} // namespace quillon
