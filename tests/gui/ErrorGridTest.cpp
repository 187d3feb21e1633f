/*
 * Checks the column layout of the error grid and how its row heights follow the text.
 * SetupErrorGrid ties a table view to an ErrorList once; rows added or cleared afterwards reach
 * the view without another call.
 */
#include "app/ErrorGrid.h"

#include "base/ErrorList.h"

#include <QHeaderView>
#include <QTableView>
#include <gtest/gtest.h>

using quillon::ErrorList;

TEST(ErrorGridTest, LayoutOfTheColumns) {
    // Declared before the view, so the list outlives the view that shows it.
    ErrorList rows;
    QTableView grid;
    quillon::SetupErrorGrid(grid, rows);
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.model()->columnCount(), 3);
    EXPECT_EQ(grid.columnWidth(0), 0);
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.columnWidth(1), 150);
    EXPECT_EQ(grid.columnWidth(2), 350);
    EXPECT_TRUE(grid.horizontalHeader()->styleSheet().contains("#e0e0e0"));
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::SingleSelection);
}

TEST(ErrorGridTest, AMultiLineMessageGetsATallerRow) {
    ErrorList rows;
    QTableView grid;
    grid.resize(553, 297);
    quillon::SetupErrorGrid(grid, rows);
    rows.setErrorType(QStringLiteral("Purchase Within State"));
    rows.AddErrorRow(QStringLiteral("one line"));
    // The line break inside this text makes it at least two lines high at any column width, which
    // the check against twice the line spacing relies on.
    rows.AddErrorRow(QStringLiteral("<SelTin> 1 Reason :\nElement 'SelTin': [facet 'length'] The "
                                    "value has a length of '3'; this differs from the allowed "
                                    "length of '11'.\n"));
    EXPECT_GT(grid.rowHeight(1), grid.rowHeight(0));
    EXPECT_GE(grid.rowHeight(1), 2 * grid.fontMetrics().lineSpacing());

    rows.clear();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.columnWidth(2), 350) << "clearing keeps the layout";
}
