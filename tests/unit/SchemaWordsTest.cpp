/*
 * Checks how a schema facet breach is put into words for a reader. A table pairs libxml2 error
 * codes and facet values with the expected phrase, one loop runs them through AcceptedInWords, and
 * a last check passes a code that is no facet.
 */
#include "validation/SchemaWords.h"

#include <gtest/gtest.h>
#include <libxml/xmlerror.h>

using quillon::AcceptedInWords;
using quillon::FacetBreach;

// Each facet kind in words, from the code and the facet's value of libxml2's structured error.
TEST(SchemaWordsTest, EachFacetInWords) {
    // The wording depends on the value as well as the code: 0 decimals becomes "a whole number",
    // and a length of 1 takes the singular. A pattern is counted where its length is known, so
    // 29[0-9]{9} gives 2 + 9 = 11 digits; [A-Z]+ has no such count and is quoted as it stands.
    const struct {
        int code;
        const char* facet;
        const char* words;
    } cases[] = {
        {XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID, "2", "at most 2 decimals"},
        {XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID, "0", "a whole number"},
        {XML_SCHEMAV_CVC_TOTALDIGITS_VALID, "15", "at most 15 digits in all"},
        {XML_SCHEMAV_CVC_PATTERN_VALID, "29[0-9]{9}", "11 digits beginning with 29"},
        {XML_SCHEMAV_CVC_PATTERN_VALID, "[0-9]{4}", "4 digits"},
        {XML_SCHEMAV_CVC_PATTERN_VALID, "\\d{2,4}", "2 to 4 digits"},
        {XML_SCHEMAV_CVC_PATTERN_VALID, "[A-Z]+", "a text matching [A-Z]+"},
        {XML_SCHEMAV_CVC_MAXLENGTH_VALID, "40", "at most 40 characters"},
        {XML_SCHEMAV_CVC_MINLENGTH_VALID, "1", "at least 1 character"},
        {XML_SCHEMAV_CVC_LENGTH_VALID, "11", "exactly 11 characters"},
        {XML_SCHEMAV_CVC_ENUMERATION_VALID, "'I', 'O'", "one of I, O"},
        {XML_SCHEMAV_CVC_MININCLUSIVE_VALID, "1", "1 or more"},
        {XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID, "12", "12 or less"},
        {XML_SCHEMAV_CVC_MINEXCLUSIVE_VALID, "0", "more than 0"},
        {XML_SCHEMAV_CVC_MAXEXCLUSIVE_VALID, "100", "less than 100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AcceptedInWords({c.code, "x", c.facet}).value_or("<none>").toStdString(), c.words)
            << c.facet;
    EXPECT_FALSE(AcceptedInWords({XML_SCHEMAV_ELEMENT_CONTENT, "x", ""}));
}
