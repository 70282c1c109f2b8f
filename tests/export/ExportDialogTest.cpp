// The Export Assistant offscreen: what it offers, the order its saved choices come back in,
// the checks before a run, and Cancel during a run.
#include "export/TDlgExport.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "model/Records.h"
#include "platform/SettingsStore.h"
#include "tests/support/FileSizeLimit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include <unistd.h>

using namespace exportcore;

namespace {

// A dialog with captured messages and the facts of a log of instrument 'F' that holds voltage and
// active power trends. Tests adjust facts and then call FormShow, which fills the list and
// restores the saved choices. Members are destroyed in reverse order, so records outlives the
// dialog and the facts that point to it.
struct DialogFixture : ::testing::Test {
    DialogFixture()
    {
        // Removing the empty key clears the whole group. Otherwise choices saved by an earlier
        // test would come back in the next FormShow.
        platform::OpenSettings(QString::fromLatin1(platform::ExportGroup))->remove(QString());
        // Messages are collected in order instead of being shown, so no message box can hold up
        // the test.
        dialog.setMessenger([this](const QString& text) { messages << text; });
        facts.view.records = &records;
        facts.view.instrument = 'F';
        facts.offers.instrument = 'F';
        facts.offers.count[87] = 3; // active power
        facts.offers.voltage[77] = 2; // voltages
        facts.hasTrend = true;
    }
    QStringList items() const
    {
        QStringList texts;
        for (int i = 0; i < dialog.CLBParams->count(); ++i)
            texts << dialog.CLBParams->item(i)->text();
        return texts;
    }
    void tick(const QString& text)
    {
        // The list must already hold the text, so tick comes after FormShow; front() of an empty
        // result is undefined.
        dialog.CLBParams->findItems(text, Qt::MatchExactly).front()->setCheckState(Qt::Checked);
    }

    qz::vector records;
    TDlgExport dialog;
    TDlgExport::LogFacts facts;
    QStringList messages;
};

} // namespace

TEST_F(DialogFixture, OffersWhatTheLogHoldsInListOrder)
{
    facts.offers.count[146] = 1; // A in, without V in
    dialog.FormShow(facts, false);
    // Voltage comes before Active Power although it was entered second: the order is that of the
    // dialog's list, not of the facts.
    EXPECT_EQ(items(), (QStringList { "Voltage", "Active Power", "A in" }));
    EXPECT_FALSE(dialog.CBEvents->isEnabled());
    EXPECT_FALSE(dialog.chkKelmarind->isEnabled());
    EXPECT_TRUE(dialog.GBKS6250->isHidden());

    // With true the dialog is opened for a waveform from a chart's menu. The trend items are then
    // not offered at all, and Events is ticked.
    dialog.FormShow(facts, true);
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(dialog.CBEvents->isChecked());
}

TEST_F(DialogFixture, EventsOnlyLogTicksOnlyEvents)
{
    // This drops the trend counts of the fixture, so the events are all that is left to export.
    facts.offers = {};
    facts.hasTrend = false;
    facts.hasEvents = true;
    dialog.FormShow(facts, false);
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(dialog.CBEvents->isChecked());
    EXPECT_TRUE(dialog.CBEvents->isEnabled());
    EXPECT_FALSE(dialog.CLBParams->isEnabled());
}

TEST_F(DialogFixture, SavedChoicesComeBackThroughTheirHandlers)
{
    {
        // The inner block ends this settings object before FormShow opens the group again.
        auto s = platform::OpenSettings(QString::fromLatin1(platform::ExportGroup));
        s->setValue("Min", 0);
        s->setValue("Grouping", 1);
        // Separator 4 is "Other". Its handler and the one for grouping affect each other, so the
        // result depends on the order in which the keys are restored, not on the order they are
        // written here.
        s->setValue("DataSeparator", 4);
        s->setValue("OtherSeparator", " | ");
        s->setValue("GroupingChar", "'");
        s->setValue("Kelmarind", 1); // the box is disabled: stays unticked
    }
    dialog.FormShow(facts, false);
    EXPECT_FALSE(dialog.CBMin->isChecked());
    EXPECT_TRUE(dialog.RBOther->isChecked());
    // "Other", restored after "Grouping", switches grouping off again; the grouping text
    // restored last only fills the edit.
    EXPECT_FALSE(dialog.chkGrouping->isChecked());
    EXPECT_EQ(dialog.EditGrouping->text(), "'");
    EXPECT_FALSE(dialog.chkKelmarind->isChecked());
    const ExportOptions o = dialog.SnapshotOptions();
    // The blanks around the saved " | " are cut off in the options.
    EXPECT_EQ(o.separator, "|");
    // The edit still shows the apostrophe, but with grouping switched off the export must not use
    // it.
    EXPECT_EQ(o.grouping, "");

    // "DataSeparator" above 4 means the tabulator.
    platform::OpenSettings(QString::fromLatin1(platform::ExportGroup))
        ->setValue("DataSeparator", 7);
    dialog.FormShow(facts, false);
    EXPECT_TRUE(dialog.RBTabulator->isChecked());
}

TEST_F(DialogFixture, RecorderItemsAreRememberedInTheirOwnGroup)
{
    // Both fields have to change together: one belongs to the log that is viewed, the other to
    // what is offered from it.
    facts.view.instrument = '1';
    facts.offers.instrument = '1';
    facts.offers.voltage[71] = 1;
    facts.offers.count[70] = 1;
    dialog.FormShow(facts, false);
    EXPECT_FALSE(dialog.GBKS6250->isHidden());
    EXPECT_TRUE(dialog.chkTimeFormat_hhmmss->isChecked());
    tick("Half Cycle Voltage");
    dialog.SaveExportSettings();
    auto ks = platform::OpenSettings(QString::fromLatin1(platform::ExportKS6250Group));
    // The ticked item is stored as 1 and Frequency, left unticked, as 0. Pst gets no key, so a
    // missing entry can be told from an unticked one.
    EXPECT_EQ(ks->value("HalfCycleV").toInt(), 1);
    EXPECT_EQ(ks->value("Frequency").toInt(), 0);
    EXPECT_FALSE(ks->contains("Pst"));

    // Shown again with the same facts, the tick can only come from the settings group just
    // written.
    dialog.FormShow(facts, false);
    EXPECT_EQ(
        dialog.CLBParams->findItems("Half Cycle Voltage", Qt::MatchExactly).front()->checkState(),
        Qt::Checked);
    // Unticking both channels unticks the item.
    dialog.chkHalfCycVolts_Ch1->setChecked(false);
    // The item loses its tick when the second channel goes as well, and the channel boxes are then
    // disabled along with it.
    dialog.chkHalfCycVolts_Ch2->setChecked(false);
    EXPECT_EQ(
        dialog.CLBParams->findItems("Half Cycle Voltage", Qt::MatchExactly).front()->checkState(),
        Qt::Unchecked);
    EXPECT_FALSE(dialog.chkHalfCycVolts_Ch1->isEnabled());
}

TEST_F(DialogFixture, ChecksBeforeARunShowTheirMessage)
{
    int runs = 0;
    // This launcher counts the runs without starting the work, so nothing is written to /tmp.
    dialog.setLauncher([&](auto, auto, const auto&) { ++runs; });
    dialog.FormShow(facts, false);
    // Each click gets one check further than the one before: first the blank file name, then no
    // parameter, then no series. The messages therefore also show the order of the checks.
    dialog.BotonOKClick();
    dialog.EditFilename->setText("/tmp/x.txt");
    dialog.BotonOKClick();
    tick("Voltage");
    for (QCheckBox* box : { dialog.CBMin, dialog.CBAvg, dialog.CBMax })
        box->setChecked(false);
    dialog.BotonOKClick();
    dialog.RBOther->setChecked(true);
    // The chooser would hand back a name; the message about the empty "Other" text has to come all
    // the same.
    dialog.setFileChooser([](auto, auto) { return QString("/tmp/never.txt"); });
    dialog.BotonBrowseClick();
    EXPECT_EQ(messages,
        (QStringList { "Filename field is blank. Please specify.",
            "Please select some parameter to export",
            "Please select some series (max, avg, min) to export",
            "When \"Other\" space delimiter is selected , must be filled up  what it is!" }));
    EXPECT_EQ(runs, 0);
}

TEST_F(DialogFixture, SaveAsProposesTheSeparatorsExtension)
{
    facts.caption = "site.wzd";
    dialog.FormShow(facts, false);
    QString proposed, filter;
    dialog.setFileChooser([&](const QString& name, const QString& f) {
        proposed = name;
        filter = f;
        // An empty name stands for a cancelled file dialog. The edit stays blank, so the next
        // proposal is again built from the caption and not from "site.wzd.csv".
        return QString();
    });
    dialog.RBComma->setChecked(true);
    dialog.BotonBrowseClick();
    EXPECT_EQ(proposed, "site.wzd.csv");
    EXPECT_EQ(filter, "Text file, comma delimited (*.csv)");
    // The space separator sets the quote as grouping text, and the semicolon takes it away again.
    dialog.RBSpace->setChecked(true);
    EXPECT_EQ(dialog.GroupingText, "\"");
    dialog.RBSemicolon->setChecked(true);
    EXPECT_TRUE(dialog.GroupingText.isEmpty());
    dialog.BotonBrowseClick();
    EXPECT_EQ(proposed, "site.wzd.txt");

    // A name already typed or chosen keeps one extension, the separator's.
    const struct {
        const char* typed;
        QRadioButton* separator;
        const char* proposed;
    } typed[] = {
        { "export.txt", dialog.RBTabulator, "export.txt" },
        { "/data/export.TXT", dialog.RBSemicolon, "/data/export.txt" },
        { "export.csv", dialog.RBTabulator, "export.txt" },
        { "export.txt", dialog.RBComma, "export.csv" },
        { "site.wzd", dialog.RBComma, "site.wzd.csv" },
    };
    // A known extension is replaced, whatever its case: "export.TXT" becomes "export.txt", and
    // "export.txt" with the comma becomes "export.csv". ".wzd" is not one of them, so it is kept
    // and ".csv" goes after it.
    for (const auto& c : typed) {
        dialog.EditFilename->setText(QString::fromUtf8(c.typed));
        c.separator->setChecked(true);
        dialog.BotonBrowseClick();
        EXPECT_EQ(proposed, QString::fromUtf8(c.proposed)) << c.typed;
    }
}

// Cancel, Escape and the title bar's close all stop a run: the dialog stays in sight until
// the worker has ended, and the earlier file is kept without a scratch file beside it.
TEST_F(DialogFixture, EveryWayOfCancellingARunKeepsTheEarlierFile)
{
    // The process id keeps test programs that run at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
        ("lumarix_export_dialog_test_" + std::to_string(::getpid()));
    const auto target = dir / "out.txt";
    const std::pair<const char*, std::function<void()>> ways[] = {
        { "Cancel", [&] { dialog.BotonCancel->click(); } },
        { "Escape", [&] { QTest::keyClick(&dialog, Qt::Key_Escape); } },
        { "title bar", [&] { dialog.close(); } },
    };
    for (const auto& [way, cancel] : ways) {
        std::filesystem::create_directories(dir);
        // The temporary stream is destroyed at the end of the statement, so the text is in the
        // file before the run starts.
        std::ofstream(target) << "earlier";
        std::function<ExportResult()> pending;
        std::function<void(const ExportResult&)> done;
        // The work is kept instead of being started, which holds the run open until the test calls
        // pending and done. Cancelling thus always comes before the worker's first step. The
        // lambda refers to variables of this round, so each round sets its own launcher.
        dialog.setLauncher([&](auto work, auto finished, const auto&) {
            pending = work;
            done = finished;
        });
        dialog.FormShow(facts, false);
        // The dialog has to be on screen, because Escape and close act on a visible window and the
        // checks below ask isVisible.
        dialog.show();
        tick("Voltage");
        dialog.EditFilename->setText(QString::fromStdString(target.string()));
        dialog.BotonOKClick();
        ASSERT_TRUE(dialog.Running()) << way;
        EXPECT_FALSE(dialog.BotonBrowse->isEnabled());
        // This just asks the run to stop. The dialog must not vanish yet, since the worker has not
        // reported back.
        cancel();
        EXPECT_TRUE(dialog.isVisible()) << way;
        // Runs the work on this thread. It has to notice the earlier request and return Cancelled
        // without replacing the file.
        const ExportResult result = pending();
        EXPECT_EQ(result.status, ExportResult::Cancelled) << way;
        done(result);
        EXPECT_FALSE(dialog.Running());
        EXPECT_FALSE(dialog.isVisible()) << way;
        // The user asked for the stop, so no message may report it.
        EXPECT_TRUE(messages.isEmpty());
        std::ifstream in(target);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "earlier") << way;
        // A single entry means that the target alone is left and no scratch file remains.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << way;
        std::filesystem::remove_all(dir);
    }
}

// Said as Save as says it, in the user's words, with the file's path after it.
TEST_F(DialogFixture, AFileThatCannotBeWrittenSaysWhy)
{
    // mkdtemp writes the real name over the X's, so the pattern must be a writable array.
    char pattern[] = "/tmp/exportFullXXXXXX";
    const QString dir = QString::fromLocal8Bit(mkdtemp(pattern));
    const struct {
        QString path;
        rlim_t limit;
        const char* said;
    } cases[] = {
        { "/proc/lumarix-no-such-folder/out.txt", RLIM_INFINITY,
            "Can not write file. The folder does not exist." },
        { dir + "/out.txt", 8, "Can not write file. The disk is full." },
    };
    for (const auto& c : cases) {
        messages.clear();
        dialog.FormShow(facts, false);
        tick("Voltage");
        dialog.EditFilename->setText(c.path);
        {
            // The limit holds for this block only and is meant for the export, not for files the
            // test program writes later. With 8 bytes the file is opened but cannot be filled.
            const testsupport::FileSizeLimit full(c.limit);
            dialog.BotonOKClick();
        }
        // No launcher is set here, and the message is already there when the click returns.
        ASSERT_EQ(messages.size(), 1) << c.said;
        EXPECT_EQ(messages.front(), QString::fromUtf8(c.said) + "\n" + c.path);
    }
    // The failed second case must not leave a partial file or a scratch file behind.
    EXPECT_TRUE(QDir(dir).isEmpty());
    QDir(dir).removeRecursively();
}

TEST_F(DialogFixture, LabelsAreNotCutForLoggerAndRecorderLogs)
{
    facts.offers.voltage[71] = 1;
    facts.offers.count[70] = 1;
    facts.offers.count[92] = 1;
    for (char instrument : { 'F', '1' }) {
        facts.view.instrument = facts.offers.instrument = instrument;
        dialog.FormShow(facts, false);
        dialog.show();
        // The layout is worked out while events are processed; widths read before that would not
        // be the final ones.
        QApplication::processEvents();
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->isVisible()) {
                // A widget narrower than its size hint would have its text cut. Hidden ones are
                // skipped because the layout gives them no room.
                EXPECT_GE(button->width(), button->sizeHint().width())
                    << button->text().toStdString();
            }
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->isVisible()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        // Pictures are saved only if the variable names a folder, one for each instrument:
        // export_F.png and export_1.png.
        if (const char* shots = std::getenv("LUMARIX_SHOT_DIR"))
            dialog.grab().save(QString::fromUtf8(shots) + "/export_" + instrument + ".png");
        dialog.hide();
    }
}

// A log of waveforms or inrush graphics exports their samples whatever is ticked: the
// dialog says so before the run, for those logs only.
TEST_F(DialogFixture, SaysWhenTheFileGetsSamplesInPlaceOfTheTickedData)
{
    const auto notice = [this] {
        // The dialog is never shown in this test, so isVisible would be false throughout.
        // isVisibleTo tells whether the notice would appear together with the dialog.
        return dialog.SampleTableNotice->isVisibleTo(&dialog) ? dialog.LabelSampleTable->text()
                                                              : QString();
    };
    dialog.FormShow(facts, false);
    EXPECT_EQ(notice(), QString());

    facts.view.samples.inrushCount = 1;
    dialog.FormShow(facts, false);
    EXPECT_TRUE(notice().contains("inrush current graphics")) << notice().toStdString();

    // The inrush count stays at 1, so this also shows that waveforms are named first when a log
    // has both.
    records.Add(MakeRecord(Waveform::KindTag));
    dialog.FormShow(facts, false);
    EXPECT_TRUE(notice().contains("waveforms")) << notice().toStdString();
    // Asked for from a chart's menu, the waveform is what the user wants.
    dialog.FormShow(facts, true);
    EXPECT_EQ(notice(), QString());

    // The Kelmarind files hold trends whatever the log holds.
    facts.view.appMode = 1;
    facts.view.wiring = 0;
    dialog.FormShow(facts, false);
    ASSERT_TRUE(dialog.chkKelmarind->isEnabled());
    EXPECT_FALSE(notice().isEmpty());
    // The notice has to follow the box at once, in both directions, without another FormShow.
    dialog.chkKelmarind->setChecked(true);
    EXPECT_EQ(notice(), QString());
    dialog.chkKelmarind->setChecked(false);
    EXPECT_FALSE(notice().isEmpty());
}

TEST_F(DialogFixture, NoSelectedTransientIsRefusedBeforeARun)
{
    int runs = 0;
    dialog.setLauncher([&](auto, auto, const auto&) { ++runs; });
    facts.view.samples.waveformOnly = true;
    facts.view.samples.page = SamplePage::Transients;
    dialog.FormShow(facts, true);
    dialog.EditFilename->setText("/tmp/x.txt");
    dialog.BotonOKClick();
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("No transient is selected"));
    // Browse is disabled during a run, so finding it enabled shows that the refusal left the
    // dialog ready for another try.
    EXPECT_TRUE(dialog.BotonBrowse->isEnabled());
    if (const char* shots = std::getenv("LUMARIX_SHOT_DIR")) {
        // The message as the program's messenger shows it, over the dialog.
        dialog.show();
        QMessageBox box(
            QMessageBox::Information, QString(), messages.front(), QMessageBox::Ok, &dialog);
        // show returns at once, where exec would wait for the user.
        box.show();
        QApplication::processEvents();
        dialog.grab().save(QString::fromUtf8(shots) + "/export_refused.png");
        box.grab().save(QString::fromUtf8(shots) + "/export_refused_message.png");
        dialog.hide();
    }
}

TEST_F(DialogFixture, KelmarindBoxLocksTheChoicesAndWritesBothFiles)
{
    facts.view.appMode = 1;
    // Wiring 3 keeps the box disabled although the mode fits; with 4 it becomes available.
    facts.view.wiring = 3;
    dialog.FormShow(facts, false);
    EXPECT_FALSE(dialog.chkKelmarind->isEnabled());

    facts.view.wiring = 4;
    facts.caption = "/logs/site.wzd";
    dialog.FormShow(facts, false);
    ASSERT_TRUE(dialog.chkKelmarind->isEnabled());
    // The box takes the choices over: every item and the Min series are ticked, and the controls
    // are disabled so that nothing can be taken out again.
    dialog.chkKelmarind->setChecked(true);
    EXPECT_FALSE(dialog.CLBParams->isEnabled());
    EXPECT_FALSE(dialog.BotonAll->isEnabled());
    EXPECT_FALSE(dialog.CBMin->isEnabled());
    EXPECT_TRUE(dialog.CBMin->isChecked());
    EXPECT_FALSE(dialog.CBEvents->isEnabled());
    EXPECT_FALSE(dialog.CheckStatus->isEnabled());
    for (int i = 0; i < dialog.CLBParams->count(); ++i)
        EXPECT_EQ(dialog.CLBParams->item(i)->checkState(), Qt::Checked);
    if (const char* shots = std::getenv("LUMARIX_SHOT_DIR")) {
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(QString::fromUtf8(shots) + "/export_kelmarind.png");
        dialog.hide();
    }

    // Unticking gives the controls back with no item left ticked.
    dialog.chkKelmarind->setChecked(false);
    EXPECT_TRUE(dialog.CLBParams->isEnabled());
    EXPECT_TRUE(dialog.CheckStatus->isEnabled());
    for (int i = 0; i < dialog.CLBParams->count(); ++i)
        EXPECT_EQ(dialog.CLBParams->item(i)->checkState(), Qt::Unchecked);

    // Save As proposes the caption without ".wzd" and "_trend"; the worker gets both names,
    // the edit the trend's.
    char pattern[] = "/tmp/kelmarindDialogXXXXXX";
    const std::string dir = mkdtemp(pattern);
    dialog.chkKelmarind->setChecked(true);
    QString proposed, filter;
    // The chooser returns a bare name. The dialog adds "_trend" and ".csv" to it, and the event
    // file gets "_event" in the same folder.
    dialog.setFileChooser([&](const QString& name, const QString& f) {
        proposed = name;
        filter = f;
        return QString::fromStdString(dir + "/site");
    });
    // There is no click on OK: in this mode choosing the name starts the export, and both files
    // exist when the call returns.
    dialog.BotonBrowseClick();
    EXPECT_EQ(proposed, "/logs/site_trend");
    EXPECT_EQ(filter, "Kelmarind comma delimited (*.csv)");
    EXPECT_EQ(dialog.EditFilename->text().toStdString(), dir + "/site_trend.csv");
    EXPECT_TRUE(std::filesystem::exists(dir + "/site_trend.csv"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/site_event.csv"));
    // No unbalance record and no event list of this log: the user hears of both.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("header only"));
    std::filesystem::remove_all(dir);
}
