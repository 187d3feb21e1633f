#pragma once

#include "run/VatSummary.h"

#include <QHash>

// The summary as the window's labels show it, by control name.
inline QHash<QString, QString> LabelsOf(const quillon::VatSummary& summary) {
    QHash<QString, QString> labels;
    for (const quillon::SummaryField& field : quillon::SummaryFields())
        labels.insert(QString::fromLatin1(field.label), quillon::FigureText(summary, field.figure));
    return labels;
}
