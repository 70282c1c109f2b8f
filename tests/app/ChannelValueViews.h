#pragma once
// Names held to values across a log window's views: a log whose channels each hold values of
// their own, so that a name read over a value that is not its channel's shows. A test names
// what each channel name may stand over (valuesOfName); the checks read the channel bar, the
// spreadsheet's cells under their heads and the text export's cells under theirs.
#include "ChannelNameWords.h"
#include "OfferedExport.h"
#include "OpenLogMainWindowTest.h"

#include "export/core/ExportText.h"
#include "sheet/SheetWindowModel.h"
#include "sheet/SpreadsheetPage.h"
#include "stats/StatsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolBar>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <cmath>
#include <optional>
#include <set>
#include <string>

class ChannelValueViewsTest : public OpenLogMainWindowTest {
protected:
    // What a name may stand over on the log being checked; none for a name the log lacks.
    virtual std::optional<std::set<float>> valuesOfName(const QString& name) const = 0;

    // The first number of a cell's text ("121 V" -> 121, ".500" -> 0.5).
    static std::optional<float> numberIn(const QString& text)
    {
        static const QRegularExpression number(
            QStringLiteral("-?([0-9]+(\\.[0-9]+)?|\\.[0-9]+)"));
        const QRegularExpressionMatch m = number.match(text);
        if (!m.hasMatch())
            return std::nullopt;
        return m.captured(0).toFloat();
    }

    // A cell's text holds its value to three decimals.
    static bool sameValue(float shown, float held)
    {
        return std::abs(shown - held) <= 0.0015f * std::max(1.0f, std::abs(held) / 1000);
    }

    // Whether `value` is one that `name` stands over.
    bool namesValue(const QString& name, float value) const
    {
        const std::optional<std::set<float>> own = valuesOfName(name);
        if (!own)
            return false;
        for (float held : *own)
            if (sameValue(value, held))
                return true;
        return false;
    }

    // The names of the log's naming a text holds; a name of the other naming fails.
    std::set<QString> names(const QString& text, const std::string& at) const
    {
        for (const QString& name : channelwords::namesIn(text, naming_ == 'E' ? 'U' : 'E'))
            EXPECT_TRUE(channelwords::namesIn(name, naming_).count(name))
                << at << ": '" << text.toStdString() << "' names in the other naming";
        return channelwords::namesIn(text, naming_);
    }

    // A value read under `name` is its channel's.
    void expectValueOf(const QString& name, float value, const std::string& at) const
    {
        ASSERT_TRUE(valuesOfName(name)) << at << ": " << name.toStdString();
        EXPECT_TRUE(namesValue(name, value)) << at << ": " << name.toStdString() << " over "
                                             << value << ", the value of another channel";
    }

    // The boxes the channel bar shows, by their names; `enabled` keeps only those enabled.
    std::set<QString> shownBoxNames(const std::string& at, bool enabled = false) const
    {
        std::set<QString> shown;
        if (!window.ChannelsToolbar->isVisibleTo(&window))
            return shown;
        const std::vector<QCheckBox*> boxes = window.ChannelBoxes();
        for (QCheckBox* box : boxes)
            for (QAction* item : window.ChannelsToolbar->actions())
                if (window.ChannelsToolbar->widgetForAction(item) == box && item->isVisible() &&
                    (!enabled || box->isEnabled())) {
                    const std::set<QString> name = names(box->text(), at);
                    EXPECT_EQ(name.size(), 1u) << at << ": box " << box->text().toStdString();
                    for (const QString& n : name)
                        EXPECT_TRUE(shown.insert(n).second)
                            << at << ": two boxes read " << n.toStdString();
                }
        return shown;
    }

    // Every cell of the channel columns, of the rows `rows` takes, holds the value of a name its
    // column's head gives.
    void checkSpreadsheet(
        TVen& log, const std::string& where, const std::function<bool(int)>& rows = {})
    {
        log.HojaPestanyas->setCurrentIndex(LogPage::Spreadsheet);
        QCoreApplication::processEvents();
        const sheet::SheetWindowModel& model = log.Spreadsheet->model();
        int read = 0;
        for (int column = 3; column < model.columnCount(); ++column) {
            const QString head = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            const std::string at = where + ", spreadsheet column '" + head.toStdString() + "'";
            const std::set<QString> heads = names(head, at);
            for (int row = 0; row < model.rowCount(); ++row) {
                if (rows && !rows(row))
                    continue;
                const std::optional<float> value = numberIn(model.cell(row, column));
                if (!value || model.isBlue(row, column))
                    continue;
                bool named = false;
                for (const QString& name : heads)
                    named = named || namesValue(name, *value);
                EXPECT_TRUE(named) << at << ", row " << row << " ("
                                   << model.cell(row, 1).toStdString() << "): " << *value
                                   << " is the value of no channel the head names";
                ++read;
            }
        }
        EXPECT_GT(read, 0) << where << ": the spreadsheet shows no value";
    }

    // Every phase of every parameter of the statistics, by the highest value it shows; returns
    // the phases that show one.
    std::set<QString> checkStatistics(TVen& log, const std::string& where)
    {
        log.HojaPestanyas->setCurrentIndex(LogPage::Statistics);
        QCoreApplication::processEvents();
        stats::StatsPage& statistics = *log.Statistics;
        std::set<QString> read;
        for (int i = 1; i < statistics.CBParam->count(); ++i) {
            statistics.CBParam->setCurrentIndex(i);
            statistics.CBParamSelect(true);
            for (int p = 1; p < statistics.CBPhase->count(); ++p) {
                statistics.CBPhase->setCurrentIndex(p);
                statistics.CBPhaseSelect(true);
                const std::string at = where + ", statistics of " +
                    statistics.CBParam->itemText(i).toStdString() + ", " +
                    statistics.CBPhase->itemText(p).toStdString();
                const std::set<QString> phase = names(statistics.CBPhase->itemText(p), at);
                EXPECT_EQ(phase.size(), 1u) << at;
                if (phase.size() != 1)
                    continue;
                // A phase whose records the parameter lacks (the neutral of the 200 ms
                // voltages, offered by the page's flag) shows nothing.
                if (const std::optional<float> highest =
                        numberIn(statistics.RejillaStatistics->item(2, 1)->text())) {
                    expectValueOf(*phase.begin(), *highest, at);
                    read.insert(*phase.begin());
                }
            }
        }
        return read;
    }

    // The text export's rows: its first line the heads, each row its cells.
    static std::vector<QStringList> exportRows(
        const exportcore::ExportOptions& options, const exportcore::ExportLogView& view)
    {
        struct Text final : exportcore::ByteSink {
            std::string bytes;
            void write(const char* data, std::size_t n) override { bytes.append(data, n); }
        } text;
        const std::atomic<bool> cancel { false };
        std::vector<QStringList> rows;
        if (!exportcore::WriteTextExport(options, view, exportcore::ExportTexts {}, cancel, text))
            return rows;
        for (const QString& row :
            QString::fromLatin1(text.bytes.c_str()).split(QRegularExpression("\r?\n")))
            rows.push_back(row.split(QString::fromStdString(options.separator)));
        return rows;
    }

    // The heads of every parameter the export offers (or of its events alone, `onlyEvents`),
    // over the cells of its rows.
    void checkExport(TVen& log, const std::string& where, bool onlyEvents = false)
    {
        OfferedExport offered = ExportOfEveryOffer(log);
        offered.options.onlyEvents = onlyEvents;
        const std::vector<QStringList> rows = exportRows(offered.options, offered.view);
        ASSERT_GT(rows.size(), 1u) << where;
        const QStringList& heads = rows[0];
        int read = 0;
        for (int column = 0; column < heads.size(); ++column) {
            const std::string at = where + ", export head '" + heads[column].toStdString() + "'";
            const std::set<QString> named = names(heads[column], at);
            if (named.size() != 1)
                continue;
            for (std::size_t r = 1; r < rows.size(); ++r) {
                if (column >= rows[r].size())
                    continue;
                if (const std::optional<float> value = numberIn(rows[r][column])) {
                    expectValueOf(*named.begin(), *value, at);
                    ++read;
                }
            }
        }
        EXPECT_GT(read, 0) << where << ": the export holds no value under a channel's name";
    }

    char naming_ = 'E';
};
