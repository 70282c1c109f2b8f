/*
 * Drives the spreadsheet page as a user would, through its check boxes, filter dialog, keys, mouse
 * and column headers, and checks the cells and columns that result. A test builds a PageFixture,
 * adds its records and settings, and then calls show(), which hands the page pointers and
 * callbacks into the fixture and lets the layout settle. Later changes reach the page through its
 * own widgets and methods. The times are in days, and the records are added in time order.
 */
#include "sheet/SpreadsheetPage.h"
#include "model/Dip.h"
#include "model/Interrupcion.h"
#include "model/Medida.h"
#include "model/MedidaRecords.h"
#include "model/RecordKinds.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "model/Transitorio.h"
#include "model/UnbalanceVn.h"
#include "model/VRT.h"
#include "sheet/SheetWindowModel.h"
#include "sheet/SpreadFilterDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace sheet;

namespace {

// One second as a fraction of a day, the unit of the record times.
constexpr double Second = 1.0 / 86400.0;

// Holds a log and the page that shows it. The page is declared last so that it is destroyed first,
// while the records and the filter map it points to still exist. The callbacks capture this
// object, so it must not move once show() has run.
struct PageFixture {
    qz::vector records;
    FilterMap map;
    Instrument instrument = Instrument::Logger6280;
    int wiring = 0;
    std::vector<int> opened;
    QStringList captions;
    SpreadsheetPage page;

    explicit PageFixture(int voltageRecords, Instrument type = Instrument::Logger6280)
        : instrument(type)
    {
        // Each record is one second after the one before and carries its own index as value, so
        // the text "7 V" in a cell names record 7. The arrays are sized before the values are
        // written into them.
        for (int i = 0; i < voltageRecords; ++i) {
            RecordPtr r = MakeRecord(0);
            auto& m = static_cast<Medida&>(*r);
            m.time = 46000.5 + i * Second;
            m.channelMask = 0x01;
            m.channelCount = 1;
            m.sizeArrays(1);
            m.minValues[0] = m.avgValues[0] = m.maxValues[0] = float(i);
            records.Add(std::move(r));
        }
    }

    // Call it after the records, wiring and captions are set, because the page is filled from them
    // here.
    void show()
    {
        SpreadsheetPage::LogInputs in;
        in.records = &records;
        in.filterMap = &map;
        // Builds the log description at each call, from the instrument and wiring the fixture has
        // at that moment.
        in.log = [this] {
            SheetLog log;
            log.instrument = instrument;
            log.wiring = wiring;
            log.transientChartFlags[0].fill(1);
            return log;
        };
        // Only the names the tests compare get a text; every other name gives an empty string.
        in.text = [](std::string_view name) {
            if (name == "CadenaTransient")
                return QStringLiteral("Transient");
            if (name == "CadenaTransientNum")
                return QStringLiteral("Transient No. ");
            if (name == "CadenaMsec")
                return QStringLiteral("msec");
            if (name == "CadenaTHDV")
                return QStringLiteral("THD V");
            if (name == "CadenaTHDA")
                return QStringLiteral("THD A");
            return QString();
        };
        in.openTransient = [this](int number) { opened.push_back(number); };
        in.channelCaptions = [this] { return captions; };
        page.setLog(std::move(in));
        page.resize(1400, 800);
        page.show();
        // Lets pending layout and paint events run, so that sizes and positions are real before a
        // test measures them.
        QCoreApplication::processEvents();
    }

    QString cell(int row, int column) const { return page.model().cell(row, column); }
    bool shown(int column) const { return !page.Rejilla->isColumnHidden(column); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(page.Rejilla, Qt::Key(k), mods);
    }
};

// Value columns start at 3 and come in threes, minimum, average and maximum, for each group: Phase
// 1 has 3 to 5, Neutral 12 to 14. At least one group and one series must stay checked, or the grid
// would have no values to show.
TEST(SpreadsheetPage, ColumnBoxesKeepOneGroupAndOneSeries)
{
    PageFixture f(3);
    f.show();
    // The last group box unchecked: Phase 1 comes back with its columns.
    for (QCheckBox* box : { f.page.CheckPhase2, f.page.CheckPhase3, f.page.CheckNeutral,
             f.page.CheckTotal, f.page.CheckPhase1 })
        box->setChecked(false);
    EXPECT_TRUE(f.page.CheckPhase1->isChecked());
    EXPECT_TRUE(f.shown(3) && f.shown(4) && f.shown(5));
    EXPECT_FALSE(f.shown(6));

    // The average is the last series left, so unchecking it has no lasting effect, and column 4
    // stays while column 3 goes.
    f.page.CheckMin->setChecked(false);
    f.page.CheckMax->setChecked(false);
    f.page.CheckAvg->setChecked(false);
    EXPECT_TRUE(f.page.CheckAvg->isChecked());
    EXPECT_TRUE(f.shown(4));
    EXPECT_FALSE(f.shown(3));

    // A group that is switched off and on again must come back with the series chosen meanwhile:
    // with the average off, 12 and 14 return and 13 doesn't.
    f.page.CheckNeutral->setChecked(true);
    f.page.CheckMin->setChecked(true);
    f.page.CheckMax->setChecked(true);
    f.page.CheckAvg->setChecked(false);
    f.page.CheckNeutral->setChecked(false);
    f.page.CheckNeutral->setChecked(true);
    EXPECT_TRUE(f.shown(12) && f.shown(14));
    EXPECT_FALSE(f.shown(13));
}

// A page as narrow as one of three tiled log windows: the boxes go on to further rows, each
// whole and clear of the others and of the grid.
TEST(SpreadsheetPage, InANarrowWindowTheBoxesWrapInsteadOfOverlapping)
{
    PageFixture f(3);
    f.captions = { QStringLiteral("L1N(V) / L1(A)"), QStringLiteral("L2N(V) / L2(A)"),
        QStringLiteral("L3N(V) / L3(A)"), QStringLiteral("NG(V) / N(A)") };
    f.show();
    // The page is shown wide first and then narrowed, so this also checks that the boxes are laid
    // out again on a resize.
    f.page.resize(320, 500);
    QCoreApplication::processEvents();
    std::vector<QWidget*> boxes { f.page.BtnFilter };
    for (QCheckBox* box : { f.page.CheckDuration, f.page.CheckPhase1, f.page.CheckPhase2,
             f.page.CheckPhase3, f.page.CheckNeutral, f.page.CheckTotal, f.page.CheckMin,
             f.page.CheckAvg, f.page.CheckMax })
        boxes.push_back(box);
    // The boxes may have different parents, so each rectangle is mapped to the page before any two
    // are compared.
    const auto place = [&f](const QWidget* w) {
        return QRect(w->mapTo(&f.page, QPoint(0, 0)), w->size());
    };
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        const QRect own = place(boxes[a]);
        EXPECT_GE(own.width(), boxes[a]->sizeHint().width()) << a;
        EXPECT_LE(own.right(), f.page.width()) << a;
        EXPECT_LT(own.bottom(), place(f.page.RejillaFija).top()) << a;
        // Starting at a + 1 compares each pair once and never a box with itself.
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(own.intersects(place(boxes[b]))) << a << " " << b;
    }
}

TEST(SpreadsheetPage, NoEventsHideTheDuration)
{
    PageFixture f(3);
    f.show();
    EXPECT_FALSE(f.page.CheckDuration->isEnabled());
    EXPECT_FALSE(f.shown(DurationColumn));
}

TEST(SpreadsheetPage, EveryTimedEventShowsTheDuration)
{
    // The event comes ten seconds after the start, behind the three voltage records, which keeps
    // the list in time order.
    for (std::uint8_t kind : { Dip::KindTag, Swell::KindTag, Interrupcion::KindTag, VRT::KindTag,
             SinMedidas::KindTag }) {
        PageFixture f(3);
        RecordPtr event = MakeRecord(kind);
        event->time = 46000.5 + 10 * Second;
        f.records.Add(std::move(event));
        f.show();
        EXPECT_TRUE(f.page.CheckDuration->isEnabled()) << RecordClassName(kind);
    }
    // A transient is an event without a duration.
    PageFixture f(3);
    // The same log with a transient must leave the box disabled, so the duration follows the kind
    // of event and not the mere presence of one.
    RecordPtr transient = MakeRecord(Transitorio::KindTag);
    transient->time = 46000.5 + 10 * Second;
    f.records.Add(std::move(transient));
    f.show();
    EXPECT_FALSE(f.page.CheckDuration->isEnabled());
}

// On a logger log the Total columns are there when some record writes values into them: the
// active power's total, or a value of the whole system (an unbalance, a load unbalance) whose row
// has no other place; a single-phase log has none.
TEST(SpreadsheetPage, LoggerTotalColumnsFollowTheRecordsThatFillThem)
{
    struct Case {
        std::optional<std::uint8_t> kind;
        int wiring;
        bool total;
    };
    // Without a kind the log holds voltage records alone and has no totals. The same unbalance
    // record gives totals on wirings 0, 1 and 3 but none on 2, the single-phase one.
    const Case cases[] = { { std::nullopt, 0, false }, { PActiva::KindTag, 0, true },
        { UnbalanceVn::KindTag, 0, true }, { UnbalanceVn::KindTag, 1, true },
        { UnbalanceVn::KindTag, 3, true }, { SequenceVneg::KindTag, 4, true },
        { ActLoadUnbalance::KindTag, 0, true }, { UnbalanceVn::KindTag, 2, false } };
    for (const Case& c : cases) {
        PageFixture f(3);
        f.wiring = c.wiring;
        if (c.kind) {
            RecordPtr record = MakeRecord(*c.kind);
            record->time = 46000.5 + 10 * Second;
            f.records.Add(std::move(record));
        }
        f.show();
        const std::string name(c.kind ? RecordClassName(*c.kind) : std::string_view("nothing"));
        EXPECT_EQ(f.page.CheckTotal->isEnabled() && f.page.CheckTotal->isChecked(), c.total)
            << name << " on wiring " << c.wiring;
        EXPECT_EQ(f.shown(15) && f.shown(16) && f.shown(17), c.total)
            << name << " on wiring " << c.wiring;
    }
}

// The filter lists a THD record's voltage row and its current row apart, each by its caption;
// unticking one hides its rows and leaves the other's.
TEST(SpreadsheetPage, FilterListsTheRowsOfThdApart)
{
    // Mask 0x11 has one voltage and one current channel, so each record fills two rows. With a
    // blank row between the two times, the first four rows are THD V, THD A, blank, THD V.
    PageFixture f(0);
    for (int i = 0; i < 2; ++i) {
        RecordPtr r = MakeRecord(THD::KindTag);
        auto& m = static_cast<Medida&>(*r);
        m.time = 46000.5 + i * Second;
        m.channelMask = 0x11;
        m.channelCount = 2;
        m.sizeArrays(2);
        f.records.Add(std::move(r));
    }
    f.show();
    const auto captions = [&f] {
        std::vector<std::string> rows;
        for (int row = 0; row < 4; ++row)
            rows.push_back(f.cell(row, CaptionColumn).toStdString());
        return rows;
    };
    ASSERT_EQ(captions(), (std::vector<std::string> { "THD V", "THD A", "", "THD V" }));
    std::vector<std::string> listed;
    // The click below opens a modal dialog and doesn't return until it closes. The timer must
    // therefore be set beforehand; it fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<SpreadFilterDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < dialog->CLBParams->count(); ++i) {
            QListWidgetItem* item = dialog->CLBParams->item(i);
            listed.push_back(item->text().toStdString());
            if (item->text() == QStringLiteral("THD A"))
                item->setCheckState(Qt::Unchecked);
        }
        // Confirms the dialog from within the timer; without it the modal call would wait for
        // ever.
        dialog->BtnFilterClick();
    });
    f.page.BtnFilterClick();
    EXPECT_EQ(listed, (std::vector<std::string> { "THD A", "THD V" }));
    // With the current rows gone each record takes one row, so the second record moves up from row
    // 3 to row 2.
    EXPECT_EQ(captions(), (std::vector<std::string> { "THD V", "", "THD V", "" }));
}

// Three records and the blank rows between them take five rows, so the bar is disabled, and End or
// Page Down must not move the position.
TEST(SpreadsheetPage, KeysDoNothingWhileEverythingFits)
{
    PageFixture f(3);
    f.show();
    ASSERT_FALSE(f.page.BarraRejilla->isEnabled());
    f.key(Qt::Key_End);
    f.key(Qt::Key_PageDown);
    EXPECT_EQ(f.page.position(), 0);
    EXPECT_EQ(f.cell(0, 4), QStringLiteral("0 V"));
}

TEST(SpreadsheetPage, KeysScrollThroughALongLog)
{
    PageFixture f(500);
    f.show();
    ASSERT_TRUE(f.page.BarraRejilla->isEnabled());
    const int v = f.page.visibleRows();
    // Every record has its own time: a record and a blank row each.
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.page.position(), 1);
    EXPECT_EQ(f.cell(0, 4), QStringLiteral("1 V"));
    f.key(Qt::Key_End);
    // The bar's maximum is the number of record rows plus 20, and the last position is that
    // maximum less a page plus one. With 40 visible rows this is 520 - 40 + 1 = 481. The blank
    // rows don't count.
    EXPECT_EQ(f.page.position(), 500 + 20 - v + 1);
    f.key(Qt::Key_Home);
    EXPECT_EQ(f.page.position(), 0);
    EXPECT_EQ(f.cell(0, 4), QStringLiteral("0 V"));
}

TEST(SpreadsheetPage, CtrlCCopiesTheCurrentCellOnly)
{
    PageFixture f(3);
    f.show();
    f.page.Rejilla->setCurrentIndex(f.page.model().index(0, 4));
    // A known text makes it visible that Ctrl+Shift+C left the clipboard alone.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    f.key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    f.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0 V"));
}

// Runs the jump once per instrument, since both kinds of log must offer it.
class TransientJump : public testing::TestWithParam<Instrument> { };

// Selecting a cell whose text ends in a transient's number remembers that transient; a double
// click opens it and uses the selection up. The number 7 goes from extra1 into the caption and
// from there to the openTransient callback.
TEST_P(TransientJump, DoubleClickOpensTheSelectedTransient)
{
    PageFixture f(0, GetParam());
    RecordPtr r = MakeRecord(84);
    r->time = 46000.5;
    r->channelMask = 0x01;
    static_cast<Transitorio&>(*r).extra1 = 7;
    f.records.Add(std::move(r));
    f.show();
    ASSERT_EQ(f.cell(0, 4), QStringLiteral("Transient No. 7"));
    EXPECT_TRUE(f.page.model().isBlue(0, 4));
    EXPECT_FALSE(f.page.model().isBlue(0, 1));
    f.page.Rejilla->setCurrentIndex(f.page.model().index(0, 4));
    EXPECT_TRUE(f.page.transientSelected());
    // Cells of the row that end in no number keep the selection as it was.
    f.page.Rejilla->setCurrentIndex(f.page.model().index(0, 1));
    f.page.Rejilla->setCurrentIndex(f.page.model().index(0, 0));
    EXPECT_TRUE(f.page.transientSelected());
    // The rectangle is in the viewport's coordinates, so the clicks must go to the viewport and
    // not to the table itself.
    const QRect cell = f.page.Rejilla->visualRect(f.page.model().index(0, 4));
    QTest::mouseClick(f.page.Rejilla->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(f.page.Rejilla->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(f.opened, std::vector<int> { 7 });
    EXPECT_FALSE(f.page.transientSelected());
    QTest::mouseDClick(f.page.Rejilla->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(f.opened.size(), 1u) << "the next double click needs a new selection";
}

// Widths are compared with the measured text, not with fixed numbers, so the test doesn't depend
// on the font.
TEST(SpreadsheetPage, ColumnsFitTheirHeaderAndCellsUnlessNarrowed)
{
    PageFixture f(3);
    // A dip a quarter second past a whole second: the time and duration cells are long.
    RecordPtr r = MakeRecord(Dip::KindTag);
    auto& dip = static_cast<Dip&>(*r);
    // The fractions of a second lengthen the texts of both cells, which gives the width check
    // something to fail on.
    dip.time = 46000.5 + 3.25 * Second;
    dip.duration = 12.345 * Second;
    dip.extremeValue = 175.93f;
    f.records.Add(std::move(r));
    f.captions = { QStringLiteral("L1N(V)"), QStringLiteral("L2N(V)"), QStringLiteral("L3N(V)"),
        QStringLiteral("LNG(V)"), QStringLiteral("L1(A)"), QStringLiteral("L2(A)"),
        QStringLiteral("L3(A)"), QStringLiteral("N(A)") };
    f.show();
    f.page.PrepararCabeceraRejilla();
    f.page.RefrescarRejilla();
    for (int c = 0; c < ShownColumns; ++c) {
        // The columns up to the caption are drawn by the fixed grid on the left and the others by
        // the scrolling one, but both use the same column numbers.
        QTableView* view = c <= CaptionColumn ? f.page.RejillaFija : f.page.Rejilla;
        if (view->isColumnHidden(c))
            continue;
        const int width = view->columnWidth(c);
        EXPECT_GT(
            width, view->horizontalHeader()->fontMetrics().horizontalAdvance(f.page.gridHead(c)))
            << "header of column " << c;
        for (int row = 0; row < f.page.model().rowCount(); ++row)
            EXPECT_GT(width, view->fontMetrics().horizontalAdvance(f.cell(row, c)))
                << "row " << row << " column " << c;
    }
    EXPECT_TRUE(f.shown(DurationColumn));
    for (QCheckBox* group : { f.page.CheckPhase1, f.page.CheckNeutral })
        EXPECT_GE(group->width(), group->sizeHint().width()) << group->text().toStdString();

    // Narrowed by the user, a column stays so through the next fill.
    f.page.Rejilla->horizontalHeader()->resizeSection(4, 30);
    f.page.RefrescarRejilla();
    EXPECT_EQ(f.page.Rejilla->columnWidth(4), 30);
}

INSTANTIATE_TEST_SUITE_P(
    Instruments, TransientJump, testing::Values(Instrument::AnalyserQ56, Instrument::Logger6280));

} // namespace
