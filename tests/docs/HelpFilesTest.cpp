// The readmes, EULA.txt and the manuals beside the program: present, complete, and each in its
// own language; each picture of a manual a view of its own.
#include "DocsTestSupport.h"
#include "TestPaths.h"
#include "app/ProgramInfo.h"
#include "logview/ChannelCaptions.h"
#include "logview/PageTable.h"
#include "model/Configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using docs_test::Output;
using docs_test::ReadFile;

const std::filesystem::path kProgramDir = LUMARIX_PROGRAM_DIR;

std::string ManualPath(const std::string& language)
{
    return (kProgramDir / "manuals" / ("Lumarix-" + language + ".pdf")).string();
}

// The manual's text with every run of white space one blank, as the layout breaks lines
// anywhere, and the typeset ligatures fi and fl spelt out.
std::string ManualText(const std::string& language)
{
    std::istringstream words(
        Output(std::string(LUMARIX_PDFTOTEXT) + " -enc UTF-8 '" + ManualPath(language) + "' -"));
    std::string text;
    for (std::string word; words >> word;) {
        for (const auto& [ligature, letters] :
            { std::pair { "\xEF\xAC\x81", "fi" }, { "\xEF\xAC\x82", "fl" } })
            for (std::size_t at; (at = word.find(ligature)) != std::string::npos;)
                word.replace(at, 3, letters);
        text += word + ' ';
    }
    return text;
}

// The names of the pictures the manual's source shows: ![caption](name).
std::set<std::string> PicturesNamed(const std::string& language)
{
    const std::string source = ReadFile(
        std::filesystem::path(LUMARIX_SOURCE_DIR) / "docs" / "manual" / (language + ".md"));
    std::set<std::string> names;
    for (std::size_t at = 0;
         (at = source.find("](", source.find("![", at))) != std::string::npos;) {
        const std::size_t end = source.find(')', at);
        names.insert(source.substr(at + 2, end - at - 2));
        at = end;
    }
    return names;
}

// The object number of each picture shown, page by page: a picture crossing a page break is
// listed on both pages.
std::vector<std::string> PictureListing(const std::string& language)
{
    std::istringstream rows(
        Output(std::string(LUMARIX_PDFIMAGES) + " -list '" + ManualPath(language) + "'"));
    std::vector<std::string> objects;
    for (std::string row; std::getline(rows, row);) {
        std::istringstream cells(row);
        std::vector<std::string> cell;
        for (std::string c; cells >> c;)
            cell.push_back(c);
        if (cell.size() > 10 && cell[2] == "image")
            objects.push_back(cell[10]);
    }
    return objects;
}

// The PDF's picture objects, by object number.
std::set<std::string> PictureObjects(const std::string& language)
{
    const std::vector<std::string> listing = PictureListing(language);
    return { listing.begin(), listing.end() };
}

struct Manual {
    const char* language;
    std::vector<const char*> sections; // the chapters a field engineer needs
    std::vector<const char*> foreign; // the other language's headings
    const char* lastWords;
};

const std::vector<const char*> kEnglishSections = { "Connecting an instrument", "Downloading",
    "The log window and its pages", "Cursors, zoom and marks", "Statistics and the spreadsheet",
    "Export", "Printing pages and reports", "The EN 50160 report", "Colour preferences",
    "The files Lumarix writes", "When a download fails" };
const std::vector<const char*> kGermanSections = { "Ein Gerät anschließen", "Herunterladen",
    "Das Logfenster und seine Seiten", "Cursor, Zoom und Markierungen", "Statistik und Tabelle",
    "Export", "Seiten und Berichte drucken", "Der EN50160-Bericht", "Farbeinstellungen",
    "Die Dateien, die Lumarix schreibt", "Wenn das Herunterladen scheitert" };

const Manual kManuals[] = {
    { "en", kEnglishSections, { "Ein Gerät anschließen", "Benutzerhandbuch", "Herunterladen" },
        "choose the port anew." },
    { "de", kGermanSections,
        { "Connecting an instrument", "User's manual", "Downloading", "When a download fails",
            "Colour preferences", "Cursors, zoom and marks", "Printing pages and reports" },
        "wählen Sie den Anschluss neu." },
};

} // namespace

TEST(HelpFiles, ReadmeAndLicenceSitBesideTheProgram)
{
    const std::string readme = ReadFile(kProgramDir / "Readme.txt");
    EXPECT_NE(readme.find(std::string("Lumarix ") + VersionText), std::string::npos);
    EXPECT_NE(readme.find("GNU General Public License, version 3"), std::string::npos);
    EXPECT_NE(readme.find("~/.config/DREXO/Lumarix Classic.conf"), std::string::npos);

    const std::string licence = ReadFile(std::filesystem::path(LUMARIX_SOURCE_DIR) / "LICENSE");
    ASSERT_NE(licence.find("GNU GENERAL PUBLIC LICENSE"), std::string::npos);
    ASSERT_NE(licence.find("Version 3, 29 June 2007"), std::string::npos);
    EXPECT_EQ(ReadFile(kProgramDir / "EULA.txt"), licence);
}

TEST(HelpFiles, GermanReadmeSitsBesideTheProgramInGerman)
{
    const std::string readme = ReadFile(kProgramDir / "Readme-de.txt");
    EXPECT_NE(readme.find(std::string("Lumarix ") + VersionText + " für Linux"), std::string::npos);
    EXPECT_NE(readme.find("GNU General Public License, Version 3"), std::string::npos);
    for (const char* name : { "Hilfe > Liesmich", "Bearbeiten > Kommunikationseinstellungen",
             "~/.config/DREXO/Lumarix Classic.conf" })
        EXPECT_NE(readme.find(name), std::string::npos) << name;
    EXPECT_EQ(readme.find("What it is"), std::string::npos);
}

// A picture that stood in for another, because its page or tab was not found, is the same
// picture twice.
TEST(HelpFiles, EveryPictureOfAManualShowsAViewOfItsOwn)
{
    for (const char* language : { "en", "de" }) {
        SCOPED_TRACE(language);
        const std::filesystem::path folder = std::filesystem::temp_directory_path() /
            ("lumarix-pictures-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The pictures as the PDF holds them, in the order of the listing.
        Output(std::string(LUMARIX_PDFIMAGES) + " -all '" + ManualPath(language) + "' '" +
            (folder / "picture").string() + "'");
        std::set<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.insert(entry.path());
        const std::vector<std::string> listing = PictureListing(language);
        ASSERT_EQ(files.size(), listing.size());
        std::set<std::string> objects;
        std::map<std::string, std::string> pictures; // picture bytes -> its object
        auto object = listing.begin();
        for (const std::filesystem::path& file : files) {
            const std::string& number = *object++;
            if (!objects.insert(number).second)
                continue;
            const auto [twin, added] = pictures.emplace(ReadFile(file), number);
            EXPECT_TRUE(added) << "picture " << number << " repeats picture " << twin->second;
        }
        EXPECT_EQ(pictures.size(), PicturesNamed(language).size());
        std::filesystem::remove_all(folder);
    }
}

TEST(HelpFiles, EachManualHasEveryChapterInItsLanguageAndEveryPicture)
{
    for (const Manual& manual : kManuals) {
        SCOPED_TRACE(manual.language);
        const std::string text = ManualText(manual.language);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.find(std::string("Lumarix ") + VersionText), std::string::npos);
        // Each chapter in the contents and as a heading of its own.
        for (const char* section : manual.sections) {
            const std::size_t listed = text.find(section);
            ASSERT_NE(listed, std::string::npos) << section;
            EXPECT_NE(text.find(section, listed + 1), std::string::npos) << section;
        }
        // The last chapter's table is there to its end.
        EXPECT_NE(text.find(manual.lastWords), std::string::npos);
        for (const char* heading : manual.foreign)
            EXPECT_EQ(text.find(heading), std::string::npos) << heading;

        // Every picture the source names is in the PDF, once.
        const std::set<std::string> named = PicturesNamed(manual.language);
        EXPECT_GE(named.size(), 15U);
        EXPECT_EQ(PictureObjects(manual.language).size(), named.size());
    }
}

// The Channels bar's paragraph names the channels as the bar shows them, in both phase
// namings, for logs of voltages to the neutral and between the phases.
TEST(HelpFiles, ManualNamesTheChannelsAsTheBarShowsThem)
{
    const std::pair<const char*, std::pair<const char*, const char*>> paragraphs[] = {
        { "en", { "Display channels", "View > Channels" } },
        { "de", { "Kanäle anzeigen", "Ansicht > Kanäle" } },
    };
    for (const auto& [language, bounds] : paragraphs) {
        const std::string text = ManualText(language);
        const std::size_t from = text.find(bounds.first);
        ASSERT_NE(from, std::string::npos) << language;
        const std::size_t to = text.find(bounds.second, from);
        ASSERT_NE(to, std::string::npos) << language;
        std::set<std::string> words;
        std::istringstream paragraph(text.substr(from, to - from));
        for (std::string word; paragraph >> word;) {
            while (!word.empty() && std::string(",.;:)").find(word.back()) != std::string::npos)
                word.pop_back();
            if (!word.empty() && word.front() == '(')
                word.erase(0, 1);
            words.insert(word.substr(0, word.find('(')));
        }
        for (const char naming : { 'E', 'U' })
            for (const std::int32_t wiring : { 0, 1 }) {
                Configuration log;
                log.instrumentType = Instrument::Logger6280;
                log.NomFa = naming;
                log.Topol = wiring;
                for (const std::string& caption :
                    ChannelBoxCaptions(log, LogPage::VoltsAmps, "Total")) {
                    const std::string name = caption.substr(0, caption.find('('));
                    EXPECT_TRUE(words.count(name))
                        << language << ": " << name << " (naming " << naming << ")";
                }
            }
    }
}

TEST(HelpFiles, GermanManualSpeaksTheProgramsGerman)
{
    const std::string text = ManualText("de");
    // Menu, page and dialog names as the German catalogue gives them.
    for (const char* name : { "Datei > Herunterladen", "Bearbeiten > Kommunikationseinstellungen",
             "Spannungseinbrüche und -überhöhungen", "Export-Assistent", "Berichtsassistent",
             "Zeit übernehmen", "Ja, und Speicher löschen", "Aufzeichnungsbereich wählen",
             "NICHT ERFÜLLT" })
        EXPECT_NE(text.find(name), std::string::npos) << name;
    // German prose, not English with German names in it.
    std::istringstream words(text);
    int german = 0, english = 0;
    for (std::string word; words >> word;) {
        german += word == "und" || word == "der" || word == "die" || word == "nicht";
        english += word == "and" || word == "the" || word == "of" || word == "not";
    }
    EXPECT_GT(german, 200);
    EXPECT_LT(english, german / 50);
}
