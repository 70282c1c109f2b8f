// The table of texts, its translation through a catalogue and the kind-name map.
#include "app/MainTexts.h"
#include "AppTestSupport.h"
#include "TestPaths.h"
#include "app/CatalogueTranslator.h"
#include "app/LogOpeningWzd.h"
#include "app/MeasurementNames.h"
#include "app/Translation.h"
#include "app/Utilities.h"
#include "charts/BuilderContext.h"
#include "charts/DipsSwells.h"
#include "export/core/KelmarindExport.h"
#include "logwindow/TVen.h"
#include "model/KindFacts.h"
#include "model/RecordList.h"
#include "platform/chart/Chart.h"
#include "print/TDlgReport.h"
#include "tests/logwindow/MarksHost.h"
#include "texts/Catalogue.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The tests follow a text from the table, looked up by name and line, into the kind names built
// from it and out to what the user reads. The table and the name map are first checked in the
// source language, then under a fixture that loads German messages for one test. A table takes on
// German through Translate, which has to run before the kind names are built from it. Other texts
// reach the catalogue directly or through the Qt translator, and the last tests check them in a
// message, an export notice, a chart legend and a dialog.
TEST(MainTexts, HoldEveryTextAndListByName)
{
    const MainTexts texts;
    EXPECT_EQ(texts.TextCount(), 592);
    EXPECT_EQ(texts.MemoCount(), 20);
    EXPECT_EQ(texts.Text("CadenaSelectPhase"), "- Select phase -");
    EXPECT_EQ(texts.Text("CadenaToConEspacio"), " To "); // blanks are part of the text
    EXPECT_EQ(texts.Text("CadenaDVV"), QString::fromUtf8("∆V/V"));
    EXPECT_EQ(texts.Line("TextoErrores", 32), "DRX_URL_HTTP_RETURNED_ERROR");
    EXPECT_EQ(texts.Line("MemoTopologias", 9), "Wye 2 1/2 element mode");
    EXPECT_EQ(texts.Line("FasesEU", 5), QString());
    // An unknown name yields an empty string and no error, so a mistyped key goes unnoticed unless
    // a test looks for it.
    EXPECT_EQ(texts.Text("NoSuchText"), QString());

    const QStringList summary = texts.Lines("CabecerasSummary");
    ASSERT_EQ(summary.size(), 50);
    // The positions of the blank lines are fixed too: inserting a line above one would shift the
    // later ones and fail here, even if the total were kept.
    for (int i = 0; i < summary.size(); ++i)
        EXPECT_EQ(summary[i].isEmpty(), i == 8 || i == 16 || i == 22 || i == 47) << i;
}

// A key that names no text would give the kind an empty name without any warning.
TEST(MeasurementNames, EveryTextKeyOfTheKindTableExists)
{
    const MainTexts texts;
    for (int tag = 0; tag < KindTagCount; ++tag) {
        const KindFacts& kind = FactsOf(static_cast<std::uint8_t>(tag));
        for (const char* key : { kind.nameKey, kind.nameSecondKey }) {
            // Either key of a kind may be null, which means it has no such text; only the keys
            // present are looked up.
            if (!key)
                continue;
            EXPECT_TRUE(texts.HasText(key)) << tag << ' ' << key;
        }
    }
}

TEST(MeasurementNames, JoinTextsWithTheFixedPieces)
{
    // The temporary table is gone once this statement ends, so the map must not depend on it for
    // its names.
    const MeasurementNameMap names = BuildMeasurementNames(MainTexts());
    // A name for every kind whose row names it, and for no other.
    for (int tag = 0; tag < 256; ++tag)
        EXPECT_EQ(names.contains(std::uint8_t(tag)), FactsOf(std::uint8_t(tag)).named()) << tag;
    struct Case {
        // An int lets the cases go beyond a byte. Narrowed to eight bits, 300 would become 44 and
        // -1 would become 255, and each could pick up another kind's name; both must give an empty
        // name.
        int tag;
        const char* name;
    };
    const Case cases[] = {
        { 0, "Vrms ph-n" },
        { 3, "Phi (V/A)" },
        { 57, "Unbalance Azero" },
        { 96, "VA Full Classic" },
        { 135, "VA Full IEEE" },
        { 110, "Mains Signaling 2%" },
        { 113, "THD (V/A)" },
        { 123, "THD (V/A)" },
        { 151, "∆V/V" },
        { 4, "" },
        { 150, "" },
        { KindTagCount, "" },
        { 300, "" },
        { -1, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeasurementName(names, c.tag), QString::fromUtf8(c.name)) << c.tag;
}

// German messages for one test, from the test catalogue.
class GermanCatalogue : public ::testing::Test {
private:
    // GoogleTest builds a new fixture for each test, so the messages are loaded before the test
    // body and this object is destroyed after it.
    GermanMessages german_ { QStringLiteral(LUMARIX_TEST_LOCALE_DIR) };
};

TEST_F(GermanCatalogue, ChangesKindNamesButNotTheirFixedPieces)
{
    MainTexts texts;
    // The order matters: names built before this call would be joined from the untranslated texts.
    texts.Translate(TranslateText);
    const MeasurementNameMap names = BuildMeasurementNames(texts);

    // Only the words come from the catalogue; the joined piece, here "2%", stays as it is.
    EXPECT_EQ(MeasurementName(names, 110), "Netzsignal 2%");
    EXPECT_EQ(MeasurementName(names, 79), "Netzsignal 1V3s");
    EXPECT_EQ(MeasurementName(names, 85), "Unsymmetrie Vn-de");
    EXPECT_EQ(MeasurementName(names, 0), "Vrms ph-n"); // not in the catalogue
}

TEST_F(GermanCatalogue, EmptyTextsStayEmpty)
{
    MainTexts texts;
    texts.Translate(TranslateText);
    // A translated line shows that the catalogue is in effect, so the empty line checked next is
    // not merely an untranslated table.
    EXPECT_EQ(texts.Line("CabecerasSummary", 0), "Messtopologie");
    // An empty message id would fetch the catalogue's header.
    EXPECT_EQ(texts.Line("CabecerasSummary", 8), QString());
    EXPECT_EQ(TranslateText(""), QString());
}

TEST_F(GermanCatalogue, OneWordReadsByItsContext)
{
    EXPECT_EQ(TranslateText("Manual"), "Handbuch");
    EXPECT_STREQ(texts::Catalogue("vertical scale", "Manual"), "Manuell");
    // An unknown context returns the source word and does not fall back to the translation without
    // context, while a null context means the same as none.
    EXPECT_STREQ(texts::Catalogue("no such context", "Manual"), "Manual");
    EXPECT_STREQ(texts::Catalogue(nullptr, "Manual"), "Handbuch");
}

TEST_F(GermanCatalogue, ToolkitTranslationsComeFromTheCatalogue)
{
    CatalogueTranslator translator;
    // The class name passed as context does not affect the result; the third argument is what
    // selects the other meaning of the same word.
    EXPECT_EQ(translator.translate("TDlgReport", "Manual"), "Handbuch");
    EXPECT_EQ(translator.translate("TDlgReport", "Manual", "vertical scale"), "Manuell");
    // Texts the catalogue lacks are left to the toolkit's own translators.
    EXPECT_EQ(translator.translate("QPlatformTheme", "&Yes"), QString());
    // Installing affects the whole application, so the translator is removed again within the
    // test; the last check shows that tr is back to the source word.
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(QObject::tr("Manual"), "Handbuch");
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(QObject::tr("Manual"), "Manual");
}

TEST_F(GermanCatalogue, MessageBoxesShowTheTranslatedReaderMessage)
{
    // Batch mode sends the message to standard error, where the capture can read it. The setting
    // outlasts the call, so it is switched off again before the result is checked.
    SetBatchMessages(true);
    ::testing::internal::CaptureStderr();
    MarksHost host;
    auto* window = new TVen(host);
    EXPECT_FALSE(ReadWzdLog(QStringLiteral("/nonexistent/folder/log.wzd"), window->View));
    // The window was given the host by reference, so it is deleted while the host still exists.
    delete window;
    const std::string written = ::testing::internal::GetCapturedStderr();
    SetBatchMessages(false);
    EXPECT_NE(written.find("Die Datei „log.wzd“ kann nicht gelesen werden."), std::string::npos)
        << written;
}

// A notice that carries a path is translated as a whole, the path put in its place.
TEST_F(GermanCatalogue, KelmarindNoticeWithAPathIsTranslated)
{
    // The process id in the folder name keeps test runs going on at the same time from sharing or
    // deleting each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kelmarind-de-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    qz::vector records;
    exportcore::KelmarindJob job;
    job.names = exportcore::KelmarindFileNames((dir / "site").string());
    job.records = &records;
    // This path does not exist, which brings up the notice about a header-only event file; the
    // path must reappear unchanged inside the German sentence.
    job.eventListPath = "/nonexistent/events.dat";
    const std::atomic<bool> cancel { false };
    const exportcore::ExportResult result = exportcore::ExportKelmarind(job, cancel);
    // The folder can go before the check because the message is already held in the result.
    std::filesystem::remove_all(dir);
    EXPECT_NE(result.message.find("Die Ereignisdatei enthält nur die Kopfzeile: Es gibt keine "
                                  "Ereignisliste des Analysators (/nonexistent/events.dat)."),
        std::string::npos)
        << result.message;
}

// The event series are named in the legend in the reader's language, and drawing again
// replaces them rather than adding a second set.
TEST_F(GermanCatalogue, DipsAndSwellsLegendIsTranslated)
{
    platform::Chart chart;
    QTableWidget dips, swells;
    const charts::DipsSwellsForm form { chart, dips, swells };
    const charts::BuilderContext context;
    // Preparation runs once and drawing twice. A second drawing that added its series would make
    // the list of titles longer than the seven expected.
    charts::PrepararDipsSwells(form, context);
    for (int draw = 0; draw < 2; ++draw)
        charts::GraficarDipsSwells(form, context, 0, 1, true);
    QStringList titles;
    for (int i = 0; i < chart.seriesCount(); ++i)
        titles << chart.series(i).title();
    // The comparison covers count and order as well as wording. The two curve names appear twice
    // each and are the same in German.
    EXPECT_EQ(titles,
        QStringList({ "ITIC", "ITIC", "CBEMA", "CBEMA", "Spannungseinbrüche",
            "Spannungsüberhöhungen", "Unterbr." }));
}

TEST_F(GermanCatalogue, ReportIntervalsAreTranslated)
{
    CatalogueTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // The dialog takes its texts while it is constructed, so the translator has to be installed by
    // then. The item keeps its German text after the translator is removed.
    const print::TDlgReport dialog;
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(dialog.ComboVA->itemText(1), "1 Tag");
}

} // namespace
