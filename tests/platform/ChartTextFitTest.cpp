// Chart texts too long for their room give up what they share with their neighbours first.
#include "platform/chart/ChartTextFit.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using platform::fitKeeping;
using platform::fitLegendEntry;
using platform::fitTitle;
using platform::sharedWordLead;

TEST(ChartTextFit, TheKeptPartOutlastsTheRest)
{
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 8));
    const QString title = QStringLiteral("%H1 L2N (V)");
    const int keepFrom = int(title.indexOf(QStringLiteral("L2N")));
    const int keepTo = keepFrom + 3;
    const auto width = [&metrics](const QString& t) { return metrics.horizontalAdvance(t); };

    EXPECT_EQ(fitKeeping(title, keepFrom, keepTo, metrics, width(title)), title);
    // Each room from the whole title's down to an ellipsis: the channel stays whole while its
    // own width and an ellipsis fit, and nothing is ever wider than the room.
    for (int room = width(title) - 1; room >= width(QStringLiteral("\u2026")); --room) {
        const QString shown = fitKeeping(title, keepFrom, keepTo, metrics, room);
        EXPECT_LE(width(shown), room) << shown.toStdString();
        EXPECT_FALSE(shown.isEmpty()) << room;
        if (room >= width(QStringLiteral("\u2026L2N"))) {
            EXPECT_TRUE(shown.contains(QStringLiteral("L2N")))
                << room << " " << shown.toStdString();
        }
    }
    // Not even an ellipsis fits: the ellipsis, so a title keeps its room.
    EXPECT_EQ(fitKeeping(title, keepFrom, keepTo, metrics, 1), QStringLiteral("\u2026"));
    // Nothing kept: cut at the end.
    EXPECT_EQ(fitKeeping(title, 0, 0, metrics, width(QStringLiteral("%H1 L\u2026"))),
        metrics.elidedText(title, Qt::ElideRight, width(QStringLiteral("%H1 L\u2026"))));
}

TEST(ChartTextFit, NeighboursShareWholeWordsOnly)
{
    struct Case {
        QStringList texts;
        QString shared;
    };
    const Case cases[] = {
        { { "Unbalance Vzero Min", "Unbalance Vzero Max", "Unbalance Vzero Avg" },
            "Unbalance Vzero " },
        { { "Mains Signaling 1V3s Min", "Mains Signaling 2V3s Min" }, "Mains Signaling " },
        { { "Vrms ph-n Min", "Vrms ph-ph Min" }, "Vrms " },
        { { "L1N(V)", "L2N(V)" }, "" },
        { { "Unbalance Vzero Min" }, "" },
        { { "Avg", "Avg" }, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.texts.front().left(sharedWordLead(c.texts)), c.shared)
            << c.texts.join(QStringLiteral(", ")).toStdString();
}

// A legend of one quantity once lost the quantity ("Unbalance V…Min"), and a legend of two
// families (the frequency beside an unbalance) cut its entries' Min, Max or Avg.
TEST(ChartTextFit, LegendEntriesKeepTheirQuantityAndSeries)
{
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 7));
    const auto width = [&metrics](const QString& t) { return metrics.horizontalAdvance(t); };
    const QString ellipsis = QStringLiteral("\u2026");
    struct Case {
        QStringList entries;
        QString entry;
        QString kept; // whole while it fits beside an ellipsis
        QString last; // whole while it fits beside an ellipsis
    };
    const Case cases[] = {
        { { "Unbalance Vzero Min", "Unbalance Vzero Max", "Unbalance Vzero Avg" },
            "Unbalance Vzero Max", "Vzero Max", "Max" },
        { { "Mains Signaling 1V3s Min", "Mains Signaling 1V3s Max" }, "Mains Signaling 1V3s Min",
            "1V3s Min", "Min" },
        { { "Unbalance Vpos Avg", "Unbalance Vneg Avg", "Unbalance Vzero Avg" },
            "Unbalance Vneg Avg", "Vneg Avg", "Vneg Avg" },
        { { "Frequency Min", "Frequency Max", "Unbal Vn(%) Min", "Unbal Vn(%) Max" },
            "Unbal Vn(%) Max", "Vn(%) Max", "Max" },
        { { "Frequency Min", "Frequency Max", "Unbal Vn(%) Min", "Unbal Vn(%) Max" },
            "Frequency Max", "Max", "Max" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitLegendEntry(c.entry, c.entries, metrics, width(c.entry)), c.entry);
        for (int room = width(c.entry) - 1; room >= width(ellipsis + c.last); --room) {
            const QString shown = fitLegendEntry(c.entry, c.entries, metrics, room);
            const std::string where = c.entry.toStdString() + " in " + std::to_string(room) +
                " px: " + shown.toStdString();
            EXPECT_LE(width(shown), room) << where;
            EXPECT_TRUE(shown.endsWith(c.last)) << where;
            if (room >= width(ellipsis + c.kept)) {
                EXPECT_TRUE(shown.endsWith(c.kept)) << where;
            }
            // The entry's start stays while it has room (a pixel of rounding) beside the rest.
            if (room > width(c.entry.left(2) + ellipsis + c.kept)) {
                EXPECT_TRUE(shown.startsWith(c.entry.left(2))) << where;
            }
        }
    }
}

// "L1N (V)" lost its unit ("L1N \u2026") in a room where "NG (V)" fitted; then, in the low
// charts of tiled windows, its name ("\u2026(V)"), and "%H1 L2N (V)" its unit on the eight
// charts of Harmonics ("\u2026L2N"); "%H1 N (A)" read "%\u2026N(A)". The unit outlasts the name
// but its telling part, or its first letters; the telling part and the unit stand alone before
// the unit goes.
TEST(ChartTextFit, ATitleOfOneQuantityKeepsItsUnit)
{
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 8));
    const auto width = [&metrics](const QString& t) { return metrics.horizontalAdvance(t); };
    const QString ellipsis = QStringLiteral("\u2026");
    struct Case {
        QString title;
        QString kept; // the caller's part to keep
        QString squeezed; // without the blank before the unit
        QString unit;
        QString least; // the least of the name that stands beside the unit
    };
    const Case cases[] = {
        { "L1N (V)", "", "L1N(V)", "(V)", "L1N" },
        { "L1N (V)", "L1N", "L1N(V)", "(V)", "L1N" },
        { "NG (V)", "", "NG(V)", "(V)", "NG" },
        { "Unsymmetrie (%)", "", "Unsymmetrie(%)", "(%)", "Uns\u2026" },
        { "%H1 L2N (V)", "L2N", "%H1 L2N(V)", "(V)", "\u2026L2N" },
        { "%H1 N (A)", "N", "%H1 N(A)", "(A)", "\u2026N" },
        { "Vrms(V)", "", "Vrms(V)", "(V)", "Vrm\u2026" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitTitle(c.title, c.kept, metrics, width(c.title)), c.title);
        // Below its room the unit goes.
        const int unitRoom = width(c.least + c.unit);
        for (int room = width(c.title) - 1; room >= unitRoom; --room) {
            const QString shown = fitTitle(c.title, c.kept, metrics, room);
            const std::string where = c.title.toStdString() + " in " + std::to_string(room) +
                " px: " + shown.toStdString();
            EXPECT_LE(width(shown), room) << where;
            EXPECT_TRUE(shown.endsWith(c.unit)) << where;
            if (room >= width(c.squeezed)) {
                EXPECT_EQ(shown, c.squeezed) << where;
            }
            EXPECT_TRUE(shown.contains(c.kept.isEmpty() ? c.least.left(2) : c.kept)) << where;
            // What stands before the caller's part is its whole first word or nothing ("%\u2026N"
            // named no quantity).
            if (const qsizetype cut = shown.indexOf(ellipsis); !c.kept.isEmpty() && cut >= 0 &&
                cut < shown.indexOf(c.kept)) {
                EXPECT_TRUE(cut == 0 || c.title.left(cut + 1).endsWith(QLatin1Char(' ')) ||
                    c.title.indexOf(QLatin1Char(' ')) <= cut)
                    << where;
            }
        }
        // No room for the unit beside the least of the name: the caller's part and the unit
        // alone while they fit, then cut as any text, without the blank before the unit.
        const QString bare = c.least.startsWith(ellipsis) ? c.least.mid(1) + c.unit : QString();
        int least = unitRoom - 1;
        for (; !bare.isEmpty() && least >= width(bare); --least)
            EXPECT_EQ(fitTitle(c.title, c.kept, metrics, least), bare) << least;
        EXPECT_EQ(fitTitle(c.title, c.kept, metrics, least),
            fitKeeping(c.squeezed, c.kept.isEmpty() ? 0 : int(c.squeezed.indexOf(c.kept)),
                c.kept.isEmpty() ? 0 : int(c.squeezed.indexOf(c.kept) + c.kept.size()), metrics,
                least));
    }
    // Several quantities, each with its unit, or a unit not at the end: cut at the end.
    for (const QString& title : { QStringLiteral("Frequenz(Hz), Frequenz 10s(Hz)"),
             QStringLiteral("P (kW) L1"), QStringLiteral("(V)") }) {
        const int room = width(title) / 2;
        EXPECT_EQ(fitTitle(title, QString(), metrics, room), fitKeeping(title, 0, 0, metrics, room))
            << title.toStdString();
    }
}

} // namespace
