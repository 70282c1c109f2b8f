/*
 * Tests the Summary sheet of a log window: its grids, the client edit box and the notes box. Both
 * tests start from the same three-record log. Edits made in the widgets must reach the window's
 * Config and set its modified mark, and the first test then saves the document and reads it into a
 * fresh one to compare. Notes reach Config when the box's exit handler runs.
 */
#include "logwindow/SummarySheet.h"
#include "logfile/WzdReader.h"
#include "logfile/WzdWriter.h"
#include "logwindow/LogWindowHost.h"
#include "logwindow/TVen.h"
#include "model/RecordKinds.h"
#include "model/RecordOperations.h"
#include "model/Records.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Returns text names unchanged, except for CadenaNA, so the sheet's labels do not depend on a
// translation.
class TextHost final : public LogWindowHost {
public:
    TextHost() { area.show(); }
    QString text(std::string_view name) const override
    {
        return name == "CadenaNA" ? QStringLiteral("N/A")
                                  : QString::fromLatin1(name.data(), int(name.size()));
    }
    QMdiArea area;
};

TVen& Prepared(TextHost& host, const std::string& client)
{
    // The area takes ownership through addSubWindow, so the reference returned is valid while the
    // host lives and the window stays open.
    auto* w = new TVen(host);
    host.area.addSubWindow(w);
    w->Config.instrumentType = Instrument::Logger6280;
    w->Config.interval = 1.0 / 1440;
    // The client is set before the views are prepared, so the edit box starts with it.
    w->Config.client = client;
    for (int i = 0; i < 3; ++i) {
        Base* r = MakeRecord(77).release();
        r->time = 45000 + i / 1440.0;
        r->channelMask = 0x01;
        static_cast<Medida*>(r)->sizeArrays(1);
        w->Records.Add(RecordPtr(r));
    }
    w->PrepararVistas();
    return *w;
}

TEST(SummarySheetOfALogWindow, GridsAreFilledAndATypedClientSurvivesSavingAndReopening)
{
    TextHost host;
    TVen& w = Prepared(host, "Old");
    const QTableWidget* inst = w.Summary->grid(summary::InstInfo);
    ASSERT_EQ(inst->rowCount(), 3);
    EXPECT_EQ(inst->item(0, 1)->text(), "DREXO 6280");
    EXPECT_EQ(w.Summary->grid(summary::RecSummary)->item(0, 1)->text(), "3");
    EXPECT_EQ(w.Summary->grid(summary::MeasSummary)->rowCount(), 9);
    // A logger log without an application mode takes it from its tabs.
    EXPECT_EQ(w.Config.appMode, 0);
    // Filling the sheet and taking the application mode must not mark the log as modified.
    EXPECT_EQ(w.Modified, 0);

    w.EditClient->setFocus();
    // A key click without modifiers types a lower-case x at the end of "Old"; Config follows at
    // once, without leaving the box.
    QTest::keyClick(w.EditClient, Qt::Key_X);
    EXPECT_EQ(w.Modified, 1);
    EXPECT_EQ(w.Config.client, "Oldx");
    w.MemoNotes->setPlainText("first\nsecond");
    w.MemoNotesExit();
    ASSERT_EQ(w.Config.notes.size(), 2u);
    // The mark is cleared and the handler run again with the same text: leaving unchanged notes
    // must not count as an edit.
    w.Modified = 0;
    w.MemoNotesExit();
    EXPECT_EQ(w.Modified, 0);

    QTemporaryDir dir;
    const std::filesystem::path path = dir.filePath("log.wzd").toStdString();
    ASSERT_TRUE(logfile::SaveWzdFile(path, w.Document).ok);
    // Reading into a new document shows that the values come from the file.
    LogDocument reopened;
    ASSERT_EQ(logfile::LoadWzdFile(path, reopened).status, logfile::WzdReadStatus::Read);
    EXPECT_EQ(reopened.Config.client, "Oldx");
    EXPECT_EQ(reopened.Config.notes, (std::vector<std::string> { "first", "second" }));
    host.area.closeAllSubWindows();
}

// The notes box showed a long note on one line with a horizontal scroll bar.
TEST(SummarySheetOfALogWindow, ALongNoteWrapsAndIsKeptAsTheLineTyped)
{
    TextHost host;
    TVen& w = Prepared(host, "Client");
    // The sheet must be in sight at a known width, and events processed, before the wrapping can
    // be measured.
    w.HojaPestanyas->setCurrentIndex(LogPage::Summary);
    w.resize(1000, 600);
    QCoreApplication::processEvents();
    const std::string note(60, 'x');
    // Four words of 60 characters with three spaces make 243 characters, too long for one line of
    // the box but breakable at the spaces.
    const std::string typed = note + " " + note + " " + note + " " + note;
    w.MemoNotes->setPlainText(QString::fromStdString(typed));
    QCoreApplication::processEvents();
    // A maximum of 0 means there is nothing to scroll sideways.
    EXPECT_EQ(w.MemoNotes->horizontalScrollBar()->maximum(), 0);
    // One paragraph laid out on several lines proves wrapping, not merely a hidden scroll bar.
    EXPECT_GT(w.MemoNotes->document()->firstBlock().layout()->lineCount(), 1);
    w.MemoNotesExit();
    // The line breaks on screen are layout only and must not split the stored note.
    EXPECT_EQ(w.Config.notes, (std::vector<std::string> { typed }));
}

} // namespace
