/*
 * Stands in for a log when printouts are tested: each query of the PrintedLog interface is
 * answered from public members that the test fills directly or through addChart and fillGrid. What
 * a test leaves unset comes back as an empty text, a null chart or no row count, so a printout can
 * be run on a nearly empty log. Nothing is derived between members; a grid's cells and its row
 * count on screen are set separately.
 */
#pragma once
// A log as printouts see it, filled by the test: grids by id, texts, charts per page.
#include "logview/PageTable.h"
#include "model/RecordList.h"
#include "platform/chart/Chart.h"
#include "print/PrintedLog.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class FakePrintedLog : public print::PrintedLog {
public:
    QString caption() const override { return captionText; }
    QString pageCaption(int page) const override { return QStringLiteral("Page%1").arg(page); }
    double rangeStart() const override { return start; }
    double rangeEnd() const override { return end; }
    char instrumentType() const override { return type; }
    const qz::vector& records() const override { return list; }
    platform::Chart* chart(int page, int index) const override
    {
        const auto found = charts.find({ page, index });
        return found == charts.end() ? nullptr : found->second.get();
    }
    bool chartShown(int page, int index) const override
    {
        return shown.count({ page, index }) != 0;
    }
    QString cell(print::PrintedGrid grid, int row, int column) const override
    {
        // Rows past the end and columns past a short row give an empty text, the latter through
        // QStringList::value. Tests rely on this to print grids with missing rows; row must not be
        // negative.
        const auto found = grids.find(grid);
        if (found == grids.end() || row >= int(found->second.size()))
            return {};
        return found->second[row].value(column);
    }
    std::optional<int> gridRows(print::PrintedGrid grid) const override
    {
        // No entry means the row count is unknown, even if the grid has cells; the size of grids
        // is not used as a substitute.
        const auto found = rowsOnScreen.find(grid);
        return found == rowsOnScreen.end() ? std::nullopt : std::optional(found->second);
    }
    QString text(print::PrintedText name) const override
    {
        const auto found = texts.find(name);
        return found == texts.end() ? QString() : found->second;
    }

    // A chart titled "c<page>.<index>", shown or not.
    platform::Chart& addChart(int page, int index, bool isShown = true)
    {
        // A second call for the same key destroys the earlier chart, so references returned for it
        // become invalid. It does not take back an earlier "shown" either, as isShown only ever
        // adds.
        auto& chart = charts[{ page, index }];
        chart = std::make_unique<platform::Chart>();
        chart->setTitle(QStringLiteral("c%1.%2").arg(page).arg(index));
        if (isShown)
            shown.insert({ page, index });
        return *chart;
    }
    // Rows "<prefix>L<row>" / "<prefix>V<row>".
    void fillGrid(print::PrintedGrid grid, int rows, const QString& prefix)
    {
        auto& target = grids[grid];
        target.clear();
        for (int row = 0; row < rows; ++row)
            target.push_back({ QStringLiteral("%1L%2").arg(prefix).arg(row),
                QStringLiteral("%1V%2").arg(prefix).arg(row) });
    }

    QString captionText = QStringLiteral("/logs/site/feeder.wzd");
    double start = 45000.25;
    double end = 45001.5;
    char type = 'F';
    qz::vector list;
    std::map<std::pair<int, int>, std::unique_ptr<platform::Chart>> charts;
    std::set<std::pair<int, int>> shown;
    std::map<print::PrintedGrid, std::vector<QStringList>> grids;
    std::map<print::PrintedGrid, int> rowsOnScreen; // as the grid widgets have them, when set
    std::map<print::PrintedText, QString> texts;
};
