/*
 * Drives the report dialog from code: a test builds a record list, hands it to FormShow, works the
 * boxes and reads back their items or choices(). FormShow has to come first, since it fills the
 * boxes and enables the sections from the log it is given. The run tests put a lambda into
 * runReport and call BotonOKClick, so no printer is needed; a NextBox made beforehand closes the
 * message box that a failure opens. The size tests also show the dialog and process events, since
 * widths are settled only by the layout.
 */
#include "print/TDlgReport.h"
#include "ProgramGerman.h"
#include "app/CatalogueTranslator.h"
#include "model/MapaDeBits.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"
#include "model/Records.h"
#include "model/VHarm.h"
#include "platform/SystemRegionalFormats.h"
#include "platform/core/FormatDateTime.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

double at(int year, int month, int day, int hour, int minute)
{
    return platform::encodeDateTime(year, month, day, hour, minute).value();
}

// The default kind is one that fills the volts and current section; the one-day test relies on it
// to find that box checked.
void addRecordAt(qz::vector& list, double time, std::uint8_t kind = 77)
{
    RecordPtr record = MakeRecord(kind);
    record->time = time;
    list.Add(std::move(record));
}

QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Both ends are included: hours(10, 14) gives five items, from "10 h." to "14 h.".
QStringList hours(int from, int to)
{
    QStringList texts;
    for (int h = from; h <= to; ++h)
        texts << QStringLiteral("%1 h.").arg(h);
    return texts;
}

// Qt emits activated only for a choice made by the user and not for setCurrentIndex, so it is sent
// by hand to reach the handlers that listen for it.
void choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// A day as the desktop writes its short date, which the dialog's date boxes follow.
QString shortDate(int day, int month, int year)
{
    return QString::fromStdString(platform::formatDateTime(
        at(year, month, day, 0, 0), "ddddd", platform::systemRegionalFormats().dateTime));
}

} // namespace

TEST(TDlgReport, OneDayLogOffersItsHours)
{
    qz::vector list;
    addRecordAt(list, at(2026, 5, 12, 10, 15));
    addRecordAt(list, at(2026, 5, 12, 14, 40));
    print::TDlgReport dialog;
    // The second value is the recording interval as a part of a day, here 10 minutes.
    dialog.FormShow({ &list, 10.0 / 1440, false });
    EXPECT_EQ(items(dialog.CBInitialDate), QStringList { shortDate(12, 5, 2026) });
    EXPECT_EQ(items(dialog.CBFinalDate), QStringList { shortDate(12, 5, 2026) });
    // The initial hours run from the first record's hour to the last one's. The final hours start
    // at 0 and end with the last record's hour, which is preselected.
    EXPECT_EQ(items(dialog.CBInitialTime), hours(10, 14));
    EXPECT_EQ(items(dialog.CBFinalTime), hours(0, 14));
    EXPECT_EQ(dialog.CBFinalTime->currentText(), QStringLiteral("14 h."));
    const print::ReportChoices c = dialog.choices();
    EXPECT_EQ(c.period.initialHour, 10);
    EXPECT_EQ(c.period.finalHour, 14);
    EXPECT_EQ(c.period.initialDate, std::floor(at(2026, 5, 12, 0, 0)));
    EXPECT_TRUE(dialog.CBVoltsAmps->isChecked());
    EXPECT_FALSE(dialog.CBHarmonics->isEnabled());
}

// The hours of a German reader's period read "8 h.", English beside German words.
TEST(TDlgReport, HoursReadAsTheReadersClockTimes)
{
    qz::vector list;
    addRecordAt(list, at(2026, 5, 12, 8, 15));
    addRecordAt(list, at(2026, 5, 12, 9, 40));
    const ProgramGerman german;
    CatalogueTranslator translator;
    QCoreApplication::installTranslator(&translator);
    print::TDlgReport dialog;
    // The hour items are worded here, while the translator is installed. It is gone again before
    // the checks, so choices() has to read the 8 from "8 Uhr" as the item stands.
    dialog.FormShow({ &list, 10.0 / 1440, false });
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(items(dialog.CBInitialTime), (QStringList { "8 Uhr", "9 Uhr" }));
    EXPECT_EQ(dialog.choices().period.initialHour, 8);
}

TEST(TDlgReport, LogOverSeveralDaysAndDateChanges)
{
    qz::vector list;
    addRecordAt(list, at(2026, 5, 12, 22, 5));
    addRecordAt(list, at(2026, 5, 14, 3, 10));
    addRecordAt(list, at(2026, 5, 14, 9, 0), MapaDeBits::KindTag); // a stored screen does not count
    print::TDlgReport dialog;
    dialog.FormShow({ &list, 10.0 / 1440, false });
    EXPECT_EQ(items(dialog.CBInitialDate),
        (QStringList { shortDate(12, 5, 2026), shortDate(13, 5, 2026), shortDate(14, 5, 2026) }));
    EXPECT_EQ(items(dialog.CBInitialTime), hours(22, 23));
    // The log runs from 22:05 on the first day to 3:10 on the last. Had the stored screen at 9:00
    // counted, these hours would go up to 9.
    EXPECT_EQ(items(dialog.CBFinalTime), hours(0, 3));
    // The 13th lies wholly inside the log, so as the final date it offers the full day.
    choose(dialog.CBFinalDate, 1);
    EXPECT_EQ(items(dialog.CBFinalTime), hours(0, 23));
    choose(dialog.CBInitialDate, 1);
    EXPECT_EQ(items(dialog.CBInitialTime), hours(0, 3)); // d0 = d1: up to the last hour
}

TEST(TDlgReport, DatesAcrossAMonthEnd)
{
    qz::vector list;
    addRecordAt(list, at(2026, 1, 30, 8, 0));
    addRecordAt(list, at(2026, 2, 2, 12, 0));
    print::TDlgReport dialog;
    dialog.FormShow({ &list, 10.0 / 1440, false });
    EXPECT_EQ(items(dialog.CBInitialDate),
        (QStringList { shortDate(30, 1, 2026), shortDate(31, 1, 2026), shortDate(1, 2, 2026),
            shortDate(2, 2, 2026) }));
    // A day in the middle offers all its hours. Back on the first day they start again at 8, the
    // hour of the first record.
    choose(dialog.CBInitialDate, 2);
    EXPECT_EQ(items(dialog.CBInitialTime), hours(0, 23));
    choose(dialog.CBInitialDate, 0);
    EXPECT_EQ(items(dialog.CBInitialTime), hours(8, 23));
}

TEST(TDlgReport, GroupIntervalFollowsTheRecordingInterval)
{
    qz::vector list;
    addRecordAt(list, at(2026, 5, 12, 10, 0));
    struct Case {
        double minutes;
        int item;
    };
    print::TDlgReport dialog;
    // One dialog serves all the cases, so each FormShow must choose the item anew. The item
    // changes somewhere between 10 and 7 minutes and again between 2 and 1, with 1 minute itself
    // already on item 2.
    for (const Case& c :
        { Case { 10, 0 }, Case { 7, 1 }, Case { 2, 1 }, Case { 1, 2 }, Case { 0.5, 2 } }) {
        dialog.FormShow({ &list, c.minutes / 1440, false });
        EXPECT_EQ(dialog.ComboVA->currentIndex(), c.item) << c.minutes;
    }
}

TEST(TDlgReport, SectionsWithoutDataStayUncheckedAndHarmonicsOfferWhatIsThere)
{
    qz::vector list;
    addRecordAt(list, at(2026, 5, 12, 10, 0), 98);
    addRecordAt(list, at(2026, 5, 12, 10, 10), 68);
    print::TDlgReport dialog;
    dialog.FormShow({ &list, 10.0 / 1440, false });
    EXPECT_TRUE(dialog.CBHarmonics->isChecked());
    // Neither record brings the histogram or the time evolution with it, so the phase angle stands
    // alone in the list.
    EXPECT_EQ(items(dialog.ComboHarm), QStringList { "Phase Angle" });
    EXPECT_TRUE(dialog.CBDipsSwells->isChecked());
    EXPECT_FALSE(dialog.CBVoltsAmps->isChecked());
    EXPECT_FALSE(dialog.CBVoltsAmps->isEnabled());
    // The display box of a section is disabled together with the section.
    EXPECT_FALSE(dialog.ComboVA->isEnabled());
    EXPECT_FALSE(dialog.CBStatistics->isChecked());
}

namespace {

// The text of the box the next modal step shows, which it then closes; empty when none shows.
class NextBox {
public:
    NextBox()
    {
        // A zero timer fires as soon as events are processed, which during BotonOKClick happens in
        // the loop of the modal box. The object must therefore be made before the click with no
        // events processed in between, or its one shot is spent too early. accept() ends the box's
        // loop and lets the click return.
        QTimer::singleShot(0, &guard_, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text_ = box->text();
                box->accept();
            }
        });
    }
    const QString& text() const { return text_; }

private:
    QObject guard_; // a box that never came leaves no call behind for a later test
    QString text_;
};

} // namespace

TEST(TDlgReport, FailedRunSaysWhatFailedAndEnablesOkAgain)
{
    qz::vector list;
    addRecordAt(list, at(2026, 5, 12, 10, 0));
    print::TDlgReport dialog;
    dialog.FormShow({ &list, 10.0 / 1440, false });
    int runs = 0;
    dialog.runReport = [&](const print::ReportChoices&, const QImage*, print::TDlgReport&) {
        ++runs;
        // A plain text given back as the outcome counts as a failure with that text.
        return QStringLiteral("printer on fire");
    };
    const NextBox box;
    dialog.BotonOKClick();
    EXPECT_EQ(runs, 1);
    // A failure is said, whole in a box, and OK is usable again.
    EXPECT_EQ(dialog.lblStatus->text(), QStringLiteral("printer on fire"));
    EXPECT_EQ(box.text(), QStringLiteral("printer on fire"));
    EXPECT_TRUE(dialog.BotonOK->isEnabled());
}

TEST(TDlgReport, WhatBecomesOfARunDecidesWhetherTheDialogStays)
{
    qz::vector list;
    addRecordAt(list, at(2026, 5, 12, 10, 0));
    print::TDlgReport dialog;
    struct Case {
        print::ReportOutcome outcome;
        bool closes;
        QString status;
    };
    // Printed is the one outcome that closes the dialog. An empty status means that nothing is
    // said to the user.
    const Case cases[] = {
        { { print::ReportOutcome::Printed }, true, {} },
        { { print::ReportOutcome::NotStarted }, false, {} }, // the print dialog's Cancel
        { { print::ReportOutcome::Cancelled }, false,
            QStringLiteral("The report was cancelled; nothing was printed.") },
        { { print::ReportOutcome::Failed, QStringLiteral("no paper") }, false,
            QStringLiteral("no paper") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        // Also clears the status left by the case before, which the outcomes with an empty status
        // rely on.
        dialog.FormShow({ &list, 10.0 / 1440, false });
        // The dialog has to be visible before the run, or closing and staying open could not be
        // told apart.
        dialog.show();
        dialog.runReport = [&](const print::ReportChoices&, const QImage*, print::TDlgReport&) {
            return c.outcome;
        };
        const NextBox box;
        dialog.BotonOKClick();
        EXPECT_EQ(dialog.isVisible(), !c.closes);
        EXPECT_EQ(dialog.lblStatus->text(), c.status);
        // Only a failure comes in a box too: a cancel is the user's own doing.
        EXPECT_EQ(
            box.text(), c.outcome.kind == print::ReportOutcome::Failed ? c.status : QString());
        EXPECT_TRUE(dialog.BotonOK->isEnabled());
        dialog.hide();
    }
}

// The dialog keeps the other windows waiting while a report prints, and says so meanwhile.
TEST(TDlgReport, CancelWhilePrintingAsksTheRunToStopAndKeepsTheDialog)
{
    qz::vector list;
    addRecordAt(list, at(2026, 5, 12, 10, 0));
    print::TDlgReport dialog;
    dialog.FormShow({ &list, 10.0 / 1440, false });
    dialog.show();
    bool heard = false;
    // The body runs while the report counts as printing. Cancel then only records the request,
    // which the run has to ask for through cancelRequested(); the dialog stays up until the run
    // has returned.
    dialog.runReport = [&](const print::ReportChoices&, const QImage*, print::TDlgReport& d) {
        EXPECT_TRUE(d.printing());
        EXPECT_TRUE(d.lblOthersWait->isVisible());
        EXPECT_FALSE(d.lblOthersWait->text().isEmpty());
        d.BotonCancel->click();
        EXPECT_TRUE(d.isVisible());
        heard = d.cancelRequested();
        return print::ReportOutcome { print::ReportOutcome::Cancelled };
    };
    dialog.BotonOKClick();
    EXPECT_TRUE(heard);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.printing());
    EXPECT_FALSE(dialog.lblOthersWait->isVisible());
    dialog.BotonCancel->click(); // not printing: Cancel closes
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TDlgReport, NothingChosenIsSaidInsteadOfPrintingABlankPage)
{
    qz::vector list;
    addRecordAt(list, at(2026, 5, 12, 10, 0));
    print::TDlgReport dialog;
    dialog.FormShow({ &list, 10.0 / 1440, false });
    for (QCheckBox* box :
        { dialog.CBSummary, dialog.CBVoltsAmps, dialog.CBHarmonics, dialog.CBFreqUnb,
            dialog.CBUnbalance, dialog.CBPower, dialog.CBFlicker, dialog.CBEnergy, dialog.CBMains,
            dialog.CBPowerHarm, dialog.CBDipsSwells, dialog.CBStatistics, dialog.CBTransients,
            dialog.CBEventProf, dialog.CBWaveforms, dialog.CBInrushCurrent })
        box->setChecked(false);
    int runs = 0;
    dialog.runReport = [&](const print::ReportChoices&, const QImage*, print::TDlgReport&) {
        ++runs;
        return QString();
    };
    // No NextBox is waiting here, so a modal box would hold up the test: the refusal is expected
    // in the status line alone.
    dialog.BotonOKClick();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(dialog.lblStatus->text(),
        QStringLiteral("Nothing to print: choose the summary or a section."));
    // A new showing starts without the last run's words.
    dialog.FormShow({ &list, 10.0 / 1440, false });
    EXPECT_TRUE(dialog.lblStatus->text().isEmpty());
}

TEST(TDlgReport, TheHarmonicsDisplaysReachTheChoices)
{
    qz::vector list;
    addRecordAt(list, at(2026, 5, 12, 10, 0), 92);
    addRecordAt(list, at(2026, 5, 12, 10, 10), 99);
    print::TDlgReport dialog;
    dialog.FormShow({ &list, 10.0 / 1440, false });
    EXPECT_EQ(dialog.choices().harmonics, print::HarmonicsDisplay::Histogram);
    dialog.ComboHarm->setCurrentIndex(1);
    EXPECT_EQ(dialog.choices().harmonics, print::HarmonicsDisplay::TimeEvolution);
    EXPECT_EQ(items(dialog.ComboPowerHarm), QStringList { "Phase Angle" });
    // Phase Angle is the first item here, as Histogram is in the other box, so the index alone
    // does not decide the display.
    EXPECT_EQ(dialog.choices().powerHarmonics, print::HarmonicsDisplay::PhaseAngle);
}

// A section is offered exactly when the log holds a kind whose row says it fills it.
TEST(TDlgReport, EachSectionIsOfferedByTheKindsThatFillIt)
{
    struct Case {
        std::uint8_t kind;
        std::vector<const char*> boxes;
        // Left empty where the section is not offered, since the items are compared only when its
        // check box is set.
        QStringList harmonicsItems = {};
        QStringList powerHarmonicsItems = {};
    };
    const QStringList histogram { "Histogram", "Time Evolution" };
    // The first seven kinds fill the statistics besides their own section; the harmonics, dips and
    // swells, transients, waveforms and inrush do not. KFactorW fills nothing, so with it every
    // box compared below must be unchecked and disabled.
    const Case cases[] = {
        { RMSVoltPhN::KindTag, { "VoltsAmps", "Statistics" } },
        { PActiva::KindTag, { "Power", "Statistics" } },
        { EActiva::KindTag, { "Energy", "Statistics" } },
        { Pst1min::KindTag, { "Flicker", "Statistics" } },
        { Mains2::KindTag, { "Mains", "Statistics" } },
        { SequenceVneg::KindTag, { "Unbalance", "Statistics" } },
        { UnbalanceAn::KindTag, { "Frequency", "Statistics" } },
        { THD_SR::KindTag, { "Harmonics" }, histogram },
        { EspectroF::KindTag, { "Harmonics" }, { "Phase Angle" } },
        { THDW_GF::KindTag, { "PowerHarm" }, {}, histogram },
        { EspectroFW::KindTag, { "PowerHarm" }, {}, { "Phase Angle" } },
        { Swell::KindTag, { "DipsSwells" } },
        { Transitorio::KindTag, { "Transients" } },
        { Waveform::KindTag, { "Waveforms" } },
        { InrushCurrent::KindTag, { "Inrush" } },
        { KFactorW::KindTag, {} },
    };
    for (const Case& c : cases) {
        qz::vector list;
        addRecordAt(list, at(2026, 5, 12, 10, 0), c.kind);
        // A new dialog for each kind, so no check mark is carried over from the case before.
        print::TDlgReport dialog;
        dialog.FormShow({ &list, 10.0 / 1440, false });
        const std::pair<const char*, QCheckBox*> boxes[] = { { "VoltsAmps", dialog.CBVoltsAmps },
            { "Harmonics", dialog.CBHarmonics }, { "Frequency", dialog.CBFreqUnb },
            { "Unbalance", dialog.CBUnbalance }, { "Power", dialog.CBPower },
            { "Flicker", dialog.CBFlicker }, { "Energy", dialog.CBEnergy },
            { "Mains", dialog.CBMains }, { "PowerHarm", dialog.CBPowerHarm },
            { "DipsSwells", dialog.CBDipsSwells }, { "Statistics", dialog.CBStatistics },
            { "Transients", dialog.CBTransients }, { "Waveforms", dialog.CBWaveforms },
            { "Inrush", dialog.CBInrushCurrent } };
        for (const auto& [name, box] : boxes) {
            // Compared through string_view, since == on two const char pointers compares addresses
            // and not letters.
            const bool expected = std::find_if(c.boxes.begin(), c.boxes.end(), [&](const char* b) {
                return std::string_view(b) == name;
            }) != c.boxes.end();
            EXPECT_EQ(box->isChecked(), expected) << RecordClassName(c.kind) << " " << name;
            EXPECT_EQ(box->isEnabled(), expected) << RecordClassName(c.kind) << " " << name;
        }
        if (dialog.CBHarmonics->isChecked()) {
            EXPECT_EQ(items(dialog.ComboHarm), c.harmonicsItems) << RecordClassName(c.kind);
        }
        if (dialog.CBPowerHarm->isChecked()) {
            EXPECT_EQ(items(dialog.ComboPowerHarm), c.powerHarmonicsItems)
                << RecordClassName(c.kind);
        }
    }
}

namespace {

// The width a combo box's text field needs for its longest item, against the field it has.
bool showsWholeItems(QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    // initFrom fills in only the general widget state. Whether the box is editable can change the
    // field's place, so it is set by hand.
    option.editable = box->isEditable();
    const QRect field = box->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    for (int i = 0; i < box->count(); ++i)
        if (box->fontMetrics().horizontalAdvance(box->itemText(i)) > field.width())
            return false;
    return true;
}

} // namespace

// The dialog is made once and shown for each log: the first showing may have had no dates.
TEST(TDlgReport, DateBoxesShowWholeDatesAtEveryShowing)
{
    const qz::vector empty;
    qz::vector days;
    addRecordAt(days, at(2026, 3, 19, 10, 0));
    addRecordAt(days, at(2026, 3, 23, 18, 0));
    print::TDlgReport dialog;
    // A width settled at this showing, with an empty log, would be too narrow for the dates of the
    // second one.
    dialog.FormShow({ &empty, 10.0 / 1440, false });
    dialog.show();
    QCoreApplication::processEvents();
    dialog.hide();
    dialog.FormShow({ &days, 10.0 / 1440, false });
    dialog.show();
    // Lets the pending layout run, so that the widths measured belong to this showing.
    QCoreApplication::processEvents();
    for (QComboBox* box :
        { dialog.CBInitialDate, dialog.CBInitialTime, dialog.CBFinalDate, dialog.CBFinalTime }) {
        ASSERT_GT(box->count(), 0);
        EXPECT_TRUE(showsWholeItems(box)) << box->itemText(0).toStdString();
    }
}

// The status of a printing report changes under the user's pointer resting on Cancel.
TEST(TDlgReport, StatusWhilePrintingNeitherWidensTheDialogNorMovesCancel)
{
    qz::vector list;
    addRecordAt(list, at(2026, 3, 19, 10, 0));
    print::TDlgReport dialog;
    dialog.FormShow({ &list, 10.0 / 1440, false });
    dialog.show();
    QCoreApplication::processEvents();
    // The width and Cancel's place within the dialog, taken before the run, are what the checks
    // during it compare with.
    const int width = dialog.width();
    const QPoint cancel = dialog.BotonCancel->mapTo(&dialog, QPoint());
    const QString status = QStringLiteral("Page 3 of 12: Printing Volts and Current From "
                                          "19/03/2026 10:00:00 To 20/03/2026 10:00:00 ........ ");
    dialog.runReport = [&](const print::ReportChoices&, const QImage*, print::TDlgReport& d) {
        d.setStatus(status);
        // The layout answers a new text only when events are processed; without this the checks
        // below would see the old geometry.
        QCoreApplication::processEvents();
        EXPECT_EQ(d.width(), width);
        EXPECT_EQ(d.BotonCancel->mapTo(&d, QPoint()), cancel);
        EXPECT_EQ(d.lblStatus->text(), status);
        // A cancelled outcome keeps the dialog open and brings no message box, so the width can
        // still be read after the run.
        return print::ReportOutcome { print::ReportOutcome::Cancelled };
    };
    dialog.BotonOKClick();
    EXPECT_EQ(dialog.width(), width);
}

// The dialog is shown for one log after another and closed by Escape: the hour boxes keep one
// size, whatever hours the log holds and whatever else of the dialog changes with it.
TEST(TDlgReport, HourBoxesKeepTheirSizeAtEveryShowing)
{
    qz::vector days; // initial hours 10 to 23, final ones 0 to 18
    addRecordAt(days, at(2026, 3, 19, 10, 0));
    addRecordAt(days, at(2026, 3, 23, 18, 0));
    qz::vector morning; // hours 0 to 9 of another day, with harmonics to choose from
    addRecordAt(morning, at(2026, 11, 28, 0, 0));
    addRecordAt(morning, at(2026, 11, 28, 9, 0), VHarm::KindTag);
    print::TDlgReport dialog;
    std::vector<int> widths;
    // The first log comes again at the end, so a size changed by the second log and not restored
    // would show up.
    for (const qz::vector* log : { &days, &morning, &days }) {
        dialog.FormShow({ log, 10.0 / 1440, false });
        dialog.show();
        QCoreApplication::processEvents();
        for (QComboBox* box : { dialog.CBInitialTime, dialog.CBFinalTime }) {
            ASSERT_GT(box->count(), 0);
            EXPECT_TRUE(showsWholeItems(box)) << box->itemText(0).toStdString();
            widths.push_back(box->width());
        }
        // Sent straight to the dialog, since a QDialog rejects and hides itself on Escape. This
        // takes the user's way out instead of calling hide().
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &escape);
        ASSERT_FALSE(dialog.isVisible());
    }
    // Three showings of two boxes give six widths, and all must equal the first.
    EXPECT_EQ(std::count(widths.begin(), widths.end(), widths.front()), int(widths.size()))
        << ::testing::PrintToString(widths);
}
