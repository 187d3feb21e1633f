/*
 * Checks that SourceSpool hands back the records added to it by their ordinal, counted from 1 in
 * the order of adding. Adds and reads are mixed on one spool, so a read that disturbs the place of
 * the next add, or the reverse, shows up as a wrong record.
 */
#include "returns/SourceSpool.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// The optional is tested first, so a record that was not found counts as different and is never
// dereferenced.
bool Same(const std::optional<RecordSource>& read, const RecordSource& written) {
    return read && read->entry == written.entry && read->number == written.number &&
           read->party == written.party;
}

} // namespace

// Each record's entry comes back as it was kept, whichever records were read before it and
// whatever was added after a read.
TEST(SourceSpoolTest, GivesBackEachRecordsEntry) {
    static const char* const kVoucher = "voucher";
    static const char* const kCashBill = "cash bill";
    // The edge values: a null entry, a party of 0 that must stay distinct from no party, a
    // negative number, and both ends of the 64-bit range.
    const RecordSource written[] = {
        {kVoucher, 1005, 213},
        {kCashBill, 12, std::nullopt},
        {nullptr, 0, std::nullopt},
        {kVoucher, -7, 0},
        {kCashBill, std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::int64_t>::min()},
    };
    SourceSpool spool;
    spool.add(written[0]);
    spool.add(written[1]);
    EXPECT_TRUE(Same(spool.at(2), written[1]));
    for (const RecordSource& source : {written[2], written[3], written[4]})
        spool.add(source);
    // Read backwards, so no read can lean on the position the one before it left.
    for (int i = 5; i >= 1; --i)
        EXPECT_TRUE(Same(spool.at(i), written[i - 1])) << "record " << i;
    spool.add(written[0]);
    EXPECT_TRUE(Same(spool.at(6), written[0])) << "added after reading";
    EXPECT_TRUE(Same(spool.at(5), written[4]));
    // Six records are held by now, so 7 is the first ordinal past the end.
    for (int ordinal : {0, -1, 7})
        EXPECT_FALSE(spool.at(ordinal)) << "ordinal " << ordinal;
}
