#include "returns/Reconciliation.h"

#include "returns/ReturnKind.h"

namespace quillon {

namespace {

const TaxTotal kNothing;

// The hundredths of a label's text ("938.06" → 93806).
std::int64_t Hundredths(const QString& text) {
    const QString digits = QString(text).remove(QLatin1Char('.'));
    return digits.toLongLong();
}

} // namespace

void TallyGroup::add(double basicAmount, double vatAmount) {
    ++count;
    basic.add(basicAmount);
    vat.add(vatAmount);
}

TallyGroup& TallyGroup::operator+=(const TallyGroup& other) {
    count += other.count;
    basic += other.basic;
    vat += other.vat;
    return *this;
}

TallyGroup Reconciliation::books() const {
    TallyGroup all;
    for (const TallyGroup* group : {&written, &belowMinimum, &leftOut, &outOfState, &notInStock})
        all += *group;
    return all;
}

const TaxTotal& Reconciliation::countedLeftOutVat(const ReturnKind& kind) const {
    return kind.belowMinimumVatCounts ? belowMinimum.vat : kNothing;
}

QString Reconciliation::roundingText(const ReturnKind& kind, const QString& labelText) const {
    const std::int64_t rest = Hundredths(labelText) - Hundredths(written.vat.text()) -
                              Hundredths(countedLeftOutVat(kind).text());
    return TotalText(double(rest) / 100);
}

} // namespace quillon
