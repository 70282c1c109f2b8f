/*
 * Checks the values a new Configuration starts with and the two ways settings move between logs.
 * Plain assignment copies the settings but leaves the target its own name, notes, naming byte and
 * Me. The other way goes through a file header: BuildWzdxHeader turns a log into a
 * qz::Configuration with byte texts and unsigned numbers, and CopyHeaderToLog turns that back,
 * this time replacing the name and naming byte and appending the notes.
 */
#include "model/Configuration.h"
#include "model/QzConfiguration.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the array at its full length, so a stored terminator or padding byte would make a
// comparison fail.
std::string bytesOf(const unbounded_array<char>& array)
{
    return std::string(array.begin(), array.end());
}

TEST(Configuration, NewConfigurationHasTheDocumentedDefaults)
{
    const Configuration c;
    EXPECT_EQ(c.instrumentType, Instrument::Unknown);
    EXPECT_EQ(c.VNom, 230.0f);
    EXPECT_EQ(c.CNom, 1.0f);
    EXPECT_EQ(c.FNom, 0.0f);
    EXPECT_EQ(c.NomFa, 'E');
    EXPECT_EQ(c.confMode, -1);
    EXPECT_EQ(c.pm, 1);
    EXPECT_EQ(c.cm, 1);
    EXPECT_EQ(c.PT, 1);
    EXPECT_EQ(c.PC, 1);
    EXPECT_EQ(c.ST, 1000);
    EXPECT_EQ(c.SC, 1000);
    EXPECT_EQ(c.serialNumber, "X");
    EXPECT_EQ(c.firmware, "X");
    EXPECT_EQ(c.text5, "X");
    EXPECT_EQ(c.text6, "USB");
    EXPECT_EQ(c.measurementName, "0");
    EXPECT_EQ(c.LXVer, 4600);
    EXPECT_EQ(c.Me, 0);
    EXPECT_EQ(c.sampleSetting, 6400);
    EXPECT_EQ(c.words[3], 1);
    EXPECT_EQ(c.lastValue, 1.0f);
}

TEST(Configuration, AssignmentKeepsNameMeNamingAndNotesOfTheTarget)
{
    Configuration download;
    download.NomFa = 'U';
    download.notes = { "a", "b", "c" };
    download.measurementName = "downloaded";
    download.Me = 7;
    download.instrumentType = Instrument::Recorder6250;
    download.Topol = 3;
    download.client = "Client";
    download.dipThreshold[7] = 90;

    // Construction and assignment are kept apart on purpose: "Configuration log = download;" would
    // call the copy constructor and never reach the assignment under test.
    Configuration log;
    log.measurementName = "mine";
    log = download;
    EXPECT_EQ(log.NomFa, 'E');
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(log.measurementName, "mine");
    EXPECT_EQ(log.Me, 0);
    EXPECT_EQ(log.instrumentType, Instrument::Recorder6250);
    EXPECT_EQ(log.Topol, 3);
    EXPECT_EQ(log.client, "Client");
    EXPECT_EQ(log.dipThreshold[7], 90);
    EXPECT_EQ(download.notes.size(), 3u); // the source is untouched
}

TEST(WzdxHeader, CarriesTextsAsWindows1252AndCurrOnlyByItsInitial)
{
    Configuration log;
    log.model = "KS6250";
    log.location = "Caf\u00e9 \u0192";
    log.measurementName = "run 1";
    log.notes = { "first", "second" };
    log.curr = "Pesos";
    log.settingBytes = { 5, 6 };
    log.ST = 2000;
    log.confMode = -1;
    log.transientThreshold[6] = 3;
    log.Armon = 2;
    log.np = 9;

    const qz::Configuration header = BuildWzdxHeader(log);
    EXPECT_EQ(header.programVersion, 4600u);
    EXPECT_EQ(bytesOf(header.texts[qz::Configuration::Model]), "KS6250");
    EXPECT_EQ(bytesOf(header.texts[qz::Configuration::Location]), "Caf\xE9 \x83");
    EXPECT_EQ(bytesOf(header.texts[qz::Configuration::MeasurementName]), "run 1");
    EXPECT_EQ(bytesOf(header.texts[qz::Configuration::Text6]), "USB");
    // Each note is followed by CR LF, the last one included.
    EXPECT_EQ(bytesOf(header.notes), "first\r\nsecond\r\n");
    EXPECT_EQ(header.currInitial, 'P');
    EXPECT_EQ(header.firstSettingByte, 5);
    EXPECT_EQ(header.ST, 2000u);
    // The signed -1 becomes 0xFFFFFFFF in the unsigned header field; the next test sees it come
    // back as -1.
    EXPECT_EQ(header.confMode, 0xFFFFFFFFu);
    EXPECT_EQ(header.transientThresholds[6], 3);
    EXPECT_EQ(header.Armon, 2u);
    EXPECT_EQ(header.np, 9u);
    EXPECT_EQ(header.VNom, 230.0f);
    EXPECT_EQ(header.NomFa, 'E');
    EXPECT_EQ(header.recordCount, 0u);

    // An empty text has no initial, so the header gets 0.
    log.curr.clear();
    EXPECT_EQ(BuildWzdxHeader(log).currInitial, 0);
}

TEST(WzdxHeader, CopyIntoALogTakesEveryFieldTheHeaderCarries)
{
    // Values such as VNom 120 and sampleSetting 32000 differ from the defaults 230 and 6400, so a
    // field that is not carried shows up as its default.
    Configuration saved;
    saved.instrumentType = Instrument::AnalyserLogStore;
    saved.firmware = "1.2";
    saved.location = "Caf\u00e9";
    saved.Topol = 9;
    saved.NomFa = 'U';
    saved.VNom = 120;
    saved.notes = { "line", "", "last" };
    saved.dateTimes = { 45000.5, 45001.5 };
    saved.Idiom = 3;
    saved.measurementName = "saved";
    saved.sampleSetting = 32000;
    const qz::Configuration header = BuildWzdxHeader(saved);

    Configuration log;
    log.notes = { "existing" };
    CopyHeaderToLog(header, log);
    EXPECT_EQ(log.instrumentType, Instrument::AnalyserLogStore);
    EXPECT_EQ(log.firmware, "1.2");
    EXPECT_EQ(log.location, "Caf\u00e9");
    // Here the naming byte is replaced, whereas assignment between two logs keeps the target's.
    EXPECT_EQ(log.Topol, 9);
    EXPECT_EQ(log.NomFa, 'U');
    EXPECT_EQ(log.VNom, 120.0f);
    EXPECT_EQ(log.dateTimes[1], 45001.5);
    EXPECT_EQ(log.confMode, -1);
    // The saved lines follow the log's own, each once: opening and saving again adds none.
    EXPECT_EQ(log.notes, (std::vector<std::string> { "existing", "line", "", "last" }));
    // Carried back as well, so that a log opened again is the log that was saved.
    EXPECT_EQ(log.Idiom, 3);
    EXPECT_EQ(log.measurementName, "saved");
    EXPECT_EQ(log.sampleSetting, 32000);
    // Not carried: they keep the log's values.
    EXPECT_EQ(log.words[0], 1);
}

} // namespace
