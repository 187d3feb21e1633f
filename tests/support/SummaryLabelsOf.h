#pragma once

#include "app/SummaryLabels.h"

#include <QHash>

// The summary as the window's labels show it, by control name.
inline QHash<QString, QString> LabelsOf(const quillon::VatSummary& summary) {
    QHash<QString, QString> labels;
    for (const quillon::SummaryLabel& label : quillon::SummaryLabels())
        labels.insert(QString::fromLatin1(label.control), summary.*label.figure);
    return labels;
}
