#pragma once

#include <QString>
#include <optional>

namespace quillon {

// A value that a facet of the schema refused, as libxml2's structured error gives it: the error's
// code (XML_SCHEMAV_CVC_*_VALID), the value (for a length facet, the value's length) and the
// facet's own value (for an enumeration, its values quoted and joined).
struct FacetBreach {
    int code = 0;
    QString value;
    QString facet;
};

// What the facet accepts, in words ("at most 2 decimals", "11 digits beginning with 29", "at most
// 40 characters", "one of I, O"); nullopt for a facet these words do not cover.
std::optional<QString> AcceptedInWords(const FacetBreach& breach);

// The hint of a validation row, kept apart from the row's own text: what the schema accepts and
// what the file holds ("The schema accepts at most 2 decimals; the file holds 47.205."); empty
// where no facet refused the value or its words are not known.
QString FacetHint(const std::optional<FacetBreach>& breach);

} // namespace quillon
