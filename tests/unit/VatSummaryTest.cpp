#include "run/VatSummary.h"

#include "support/SummaryLabelsOf.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace quillon;

TEST(VatSummaryTest, NetPayableOrRefundable) {
    struct Case {
        const char *ip, *im, *op, *om, *caption, *amount;
    } cases[] = {
        {"1000.00", "100.00", "1500.00", "50.00", "VAT Payable", "550.00"},
        {"1000.00", "0.00", "0.00", "0.00", "VAT Refundable", "1000.00"},
        {"0.00", "0.00", "0.00", "0.00", "VAT Payable", "0.00"},
        {"0.10", "0.00", "0.30", "0.20", "VAT Payable", "0.00"},
        {"12345678901.50", "0.00", "0.00", "0.00", "VAT Refundable", "12345678901.50"},
    };
    for (const Case& c : cases) {
        const QHash<QString, QString> labels =
            LabelsOf(SummaryOf(c.ip, c.im, c.op, c.om, UrdFigures(), UrdFigures()));
        EXPECT_EQ(labels.value("lbl_TaxPayableRefundable").toStdString(), c.caption) << c.ip;
        EXPECT_EQ(labels.value("lbl_TaxAmt").toStdString(), c.amount) << c.ip;
        EXPECT_EQ(labels.value("lbl_InputVAT_Plus").toStdString(), c.ip);
        EXPECT_EQ(labels.value("lbl_OutputVAT_Minus").toStdString(), c.om);
    }
}

TEST(VatSummaryTest, UrdFigures) {
    const QHash<QString, QString> none =
        LabelsOf(SummaryOf("0.00", "0.00", "0.00", "0.00", {}, {}));
    EXPECT_EQ(none.value("lbl_Pur_URD_NoOfBills"), "0");
    EXPECT_EQ(none.value("lbl_Pur_URD_Basic_Amt"), "0.00");
    EXPECT_EQ(none.value("lbl_Pur_URD_VAT_Amt"), "0.00");
    const QHash<QString, QString> some = LabelsOf(
        SummaryOf("0.00", "0.00", "0.00", "0.00", {2, 300.5, 15.255}, {40000, 1e6, 0.125}));
    EXPECT_EQ(some.value("lbl_Pur_URD_NoOfBills"), "2");
    EXPECT_EQ(some.value("lbl_Pur_URD_Basic_Amt"), "300.50");
    EXPECT_EQ(some.value("lbl_Pur_URD_VAT_Amt"), "15.26");
    EXPECT_EQ(some.value("lbl_Sal_URD_NoOfBills"), "40000") << "more than 32767 bills are counted";
    EXPECT_EQ(some.value("lbl_Sal_URD_Basic_Amt"), "1000000.00");
    EXPECT_EQ(some.value("lbl_Sal_URD_VAT_Amt"), "0.13");
    EXPECT_EQ(some.size(), 12);
}

TEST(VatSummaryTest, ResetLeavesTheUrdLabelsAlone) {
    const VatSummary reset = ResetSummary();
    QStringList resetFigures;
    for (const SummaryField& field : SummaryFields())
        if (field.resetAtStart)
            resetFigures << reset.*field.figure;
    EXPECT_EQ(resetFigures.join(',').toStdString(), "0.00,0.00,0.00,0.00,,0.00");
    for (const SummaryField& field : SummaryFields())
        EXPECT_EQ(field.resetAtStart, field.figure != &VatSummary::purchaseUrdBills &&
                                          field.figure != &VatSummary::purchaseUrdBasic &&
                                          field.figure != &VatSummary::purchaseUrdVat &&
                                          field.figure != &VatSummary::salesUrdBills &&
                                          field.figure != &VatSummary::salesUrdBasic &&
                                          field.figure != &VatSummary::salesUrdVat);
}

TEST(LeadingNumberTest, TheLongestLeadingNumber) {
    const std::pair<const char*, double> cases[] = {
        {"1234.50", 1234.5}, {"", 0},     {"abc", 0}, {"12abc", 12},
        {"-3.5", -3.5},      {".5", 0.5}, {"7.", 7}};
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(text), value) << text;
}
