#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace quillon {

class DbSession;
class Messages;

inline const QString kIncorrectTinMessage =
    QStringLiteral("YOUR TIN FOUND TO BE INCORRECT. CHECK THE SAME");
inline const QString kUnreadableRecordMessage =
    QStringLiteral("COMPANY RECORD COULD NOT BE READ. CAN NOT PROCEED");
inline const QString kIncorrectTinMarker = QStringLiteral("NN");

// The company values of the chosen data file, as the last selection left them. A selection only
// replaces what it could read; the rest keeps the values of the data file chosen before.
struct CompanySelection {
    QDate startDate{1899, 12, 30};
    QDate endDate{1899, 12, 30};
    QString startText; // shown in the start-date box
    QString endText;   // shown in the end-date box
    QString tinMarker; // kIncorrectTinMarker for an incorrect company TIN, else empty
    QString companyTin;
    // False when the chosen data file's company record or its start date could not be read: the
    // values above may then belong to another data file, and no run may use them.
    bool recordRead = false;
    // Whether the chosen data file has a company record at all: one without a readable start date
    // shows the start date last read (or 30/12/1899) and its own end date.
    bool recordFound = false;
};

// Reconnects read-only to the data file and reads its company record (the first row of super):
// the financial-year dates and the company TIN. A failure to connect throws; any failure after that
// is absorbed, leaving what it would have set as it was.
void SelectDataFile(DbSession& session, const QString& dataFile, CompanySelection& company,
                    Messages& messages);

// Whether a data file holds a company table (super) at all: a database without one (the server's
// own postgres, say) is no company's books. A failure to connect or to ask throws.
bool HoldsCompanyTable(DbSession& session, const QString& dataFile);

// A date as the window shows it: dd/MM/yyyy with the system's date separator.
QString ShownDate(const QDate& date);

} // namespace quillon
