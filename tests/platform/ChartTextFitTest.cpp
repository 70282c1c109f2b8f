// Chart texts too long for their room give up what they share with their neighbours first.
#include "platform/chart/ChartTextFit.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using platform::fitKeeping;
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

} // namespace
