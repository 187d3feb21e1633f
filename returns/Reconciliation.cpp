#include "returns/Reconciliation.h"

#include "base/QuillonError.h"
#include "returns/ReturnKind.h"

namespace quillon {

namespace {

const QString kTooLarge = QStringLiteral("too large");

} // namespace

void TallyGroup::add(const Amount& basicAmount, const Amount& vatAmount) {
    ++count;
    try {
        basic.add(basicAmount);
        vat.add(vatAmount);
    } catch (const QuillonError&) {
        tooLarge = true;
    }
}

TallyGroup& TallyGroup::operator+=(const TallyGroup& other) {
    count += other.count;
    tooLarge = tooLarge || other.tooLarge;
    try {
        basic += other.basic;
        vat += other.vat;
    } catch (const QuillonError&) {
        tooLarge = true;
    }
    return *this;
}

QString TallyGroup::basicText() const {
    return tooLarge ? kTooLarge : basic.text();
}

QString TallyGroup::vatText() const {
    return tooLarge ? kTooLarge : vat.text();
}

TallyGroup Reconciliation::books() const {
    TallyGroup all;
    for (const TallyGroup* group : {&written, &belowMinimum, &leftOut, &outOfState, &notInStock})
        all += *group;
    return all;
}

QString Reconciliation::countedLeftOutVatText(const ReturnKind& kind) const {
    return kind.belowMinimumVatCounts ? belowMinimum.vatText() : TaxTotal().text();
}

QString Reconciliation::roundingText(const ReturnKind& kind, const TaxTotal& label) const {
    if (written.tooLarge || belowMinimum.tooLarge)
        return kTooLarge;
    const std::int64_t counted = kind.belowMinimumVatCounts ? belowMinimum.vat.hundredths() : 0;
    return HundredthsText(label.hundredths() - written.vat.hundredths() - counted);
}

} // namespace quillon
