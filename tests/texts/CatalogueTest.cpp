// The German catalogue against the template, and the template against the texts the sources
// translate now (extracted into the build tree by the same xgettext call that writes it) and
// against the texts of the program's own tables, which no extraction can forget.
#include "TestPaths.h"
#include "model/ExportParams.h"
#include "texts/PhaseLists.h"
#include "texts/TextTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Message {
    std::string translation;
    bool fuzzy = false;
};

// Key: context, '\4', text (the context and the separator only when a context is given).
using Catalogue = std::map<std::string, Message>;

std::string unquoted(const std::string& line, std::size_t from)
{
    const std::size_t open = line.find('"', from);
    const std::size_t close = line.rfind('"');
    if (open == std::string::npos || close <= open)
        return {};
    std::string out;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (line[i] == '\\' && i + 1 < close) {
            const char c = line[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += line[i];
        }
    }
    return out;
}

// The files named by the template's "#:" location lines.
std::set<std::string> locations(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::set<std::string> files;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#:", 0) != 0)
            continue;
        std::istringstream words(line.substr(2));
        for (std::string file; words >> file;)
            files.insert(file.substr(0, file.find(':')));
    }
    return files;
}

Catalogue readCatalogue(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    Catalogue catalogue;
    std::string context, id, str, *field = nullptr;
    bool fuzzy = false, hasId = false;
    auto flush = [&] {
        if (hasId && !id.empty())
            catalogue[context.empty() ? id : context + '\4' + id] = { str, fuzzy };
        context.clear(), id.clear(), str.clear();
        fuzzy = hasId = false;
        field = nullptr;
    };
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) {
            if (hasId)
                flush();
            fuzzy = true;
        } else if (line.rfind("msgctxt", 0) == 0) {
            if (hasId)
                flush();
            context = unquoted(line, 7);
            field = &context;
        } else if (line.rfind("msgid ", 0) == 0) {
            if (hasId)
                flush();
            hasId = true;
            id = unquoted(line, 5);
            field = &id;
        } else if (line.rfind("msgstr", 0) == 0) {
            str = unquoted(line, 6);
            field = &str;
        } else if (!line.empty() && line[0] == '"' && field) {
            *field += unquoted(line, 0);
        }
    }
    flush();
    return catalogue;
}

std::string shown(const std::string& key)
{
    const std::size_t bar = key.find('\4');
    return bar == std::string::npos ? key : key.substr(0, bar) + " | " + key.substr(bar + 1);
}

// The %1 ... %9 places a text fills at run time.
std::multiset<std::string> places(const std::string& text)
{
    std::multiset<std::string> out;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
        if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9')
            out.insert(text.substr(at, 2));
    return out;
}

// Every text the program's tables show: the named texts and lists the main window translates and
// the export's parameter captions.
std::vector<std::string> tableTexts()
{
    std::vector<std::string> out;
    for (const texts::LabelEntry& label : texts::labelTable())
        out.emplace_back(label.text);
    for (const texts::MemoEntry& memo : texts::memoTable())
        for (const char* line : memo.lines)
            out.emplace_back(line);
#define CATALOGUE_TEST_CAPTION(name, caption) out.emplace_back(caption);
    LUMARIX_EXPORT_PARAMETERS(CATALOGUE_TEST_CAPTION)
#undef CATALOGUE_TEST_CAPTION
    return out;
}

bool wordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether `text` calls one of the translating functions with a text literal, or writes one as
// the caption of an X(name, caption) table row.
bool marksAText(const std::string& text)
{
    static const char* const calls[] = { "N_", "NC_", "TextKey", "gettext", "TranslateText",
        "formText", "SheetText", "PageText", "Catalogue", "tr", "X" };
    for (const std::string call : calls) {
        for (std::size_t at = text.find(call + '('); at != std::string::npos;
             at = text.find(call + '(', at + 1)) {
            if (at > 0 && wordCharacter(text[at - 1]))
                continue;
            std::size_t i = at + call.size() + 1;
            if (call == "X") {
                while (i < text.size() && wordCharacter(text[i]))
                    ++i;
                if (i >= text.size() || text[i++] != ',')
                    continue;
            }
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            if (i < text.size() && text[i] == '"')
                return true;
        }
    }
    return false;
}

// Every source of the program, by its path relative to the source root, with its text; the
// tests, benchmarks, tools, the companion library and build trees are not the program's.
std::map<std::string, std::string> programSources()
{
    namespace fs = std::filesystem;
    static const std::set<std::string> notProgram = { "tests", "bench", "tools", "q5xlib",
        "locale" };
    const fs::path root(LUMARIX_SOURCE_DIR);
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || notProgram.count(name) || name.rfind("build", 0) == 0 ||
            name[0] == '.' || !fs::exists(top.path() / "CMakeLists.txt"))
            continue;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(top.path())) {
            const std::string extension = file.path().extension().string();
            if (!file.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::ifstream in(file.path());
            out[fs::relative(file.path(), root).generic_string()] =
                std::string((std::istreambuf_iterator<char>(in)), {});
        }
    }
    return out;
}

// The program's sources that hand a text literal to a translating call or write one into a
// caption table.
std::vector<std::string> sourcesMarkingTexts()
{
    std::vector<std::string> out;
    for (const auto& [path, text] : programSources())
        if (marksAText(text))
            out.push_back(path);
    return out;
}

} // namespace

TEST(Catalogue, TemplateHoldsEveryTextTheSourcesTranslate)
{
    const Catalogue extracted = readCatalogue(LUMARIX_EXTRACTED_POT);
    const Catalogue stored = readCatalogue(LUMARIX_SOURCE_DIR "/locale/lumarix.pot");
    EXPECT_GT(extracted.size(), 900u);
    for (const auto& [key, message] : extracted)
        EXPECT_TRUE(stored.count(key)) << "not in locale/lumarix.pot: " << shown(key);
}

TEST(Catalogue, ExtractionReadsEverySourceThatMarksAText)
{
    const std::set<std::string> extractedFrom = locations(LUMARIX_EXTRACTED_POT);
    const std::vector<std::string> sources = sourcesMarkingTexts();
    EXPECT_GT(sources.size(), 30u);
    for (const std::string& source : sources)
        EXPECT_TRUE(extractedFrom.count(source)) << "texts of " << source << " not extracted";
}

TEST(Catalogue, TemplateAndGermanHoldEveryTextOfTheProgramsTables)
{
    const Catalogue stored = readCatalogue(LUMARIX_SOURCE_DIR "/locale/lumarix.pot");
    const Catalogue german = readCatalogue(LUMARIX_SOURCE_DIR "/locale/de.po");
    const std::vector<std::string> shownTexts = tableTexts();
    EXPECT_GT(shownTexts.size(), 800u);
    for (const std::string& text : shownTexts) {
        // An empty line of a list is no text.
        if (text.empty())
            continue;
        EXPECT_TRUE(stored.count(text)) << "not in locale/lumarix.pot: " << text;
        const auto found = german.find(text);
        EXPECT_TRUE(found != german.end() && !found->second.translation.empty())
            << "no German text: " << text;
    }
}

// The channel boxes, View > Channels and the export write the channel names as they are; the
// chart axes and legends read them through the catalogue, so a German name of its own there
// ("NPE" for "NG") would name one neutral two ways.
TEST(Catalogue, GermanKeepsTheChannelNames)
{
    const Catalogue german = readCatalogue(LUMARIX_SOURCE_DIR "/locale/de.po");
    for (const std::string_view list : texts::kPhaseListNames) {
        for (int line = 0;; ++line) {
            const char* name = texts::englishLine(list, line);
            if (!name)
                break;
            if (std::string_view(name) == "Total")
                continue;
            const auto found = german.find(name);
            ASSERT_NE(found, german.end()) << name;
            EXPECT_EQ(found->second.translation, name) << list << " line " << line;
        }
    }
}

TEST(Catalogue, GermanTranslatesEveryTextOfTheTemplate)
{
    const Catalogue stored = readCatalogue(LUMARIX_SOURCE_DIR "/locale/lumarix.pot");
    const Catalogue german = readCatalogue(LUMARIX_SOURCE_DIR "/locale/de.po");
    for (const auto& [key, message] : stored) {
        const auto found = german.find(key);
        if (found == german.end() || found->second.translation.empty()) {
            ADD_FAILURE() << "no German text: " << shown(key);
            continue;
        }
        EXPECT_FALSE(found->second.fuzzy) << "fuzzy: " << shown(key);
        const std::string english = key.substr(key.find('\4') + 1);
        EXPECT_EQ(places(found->second.translation), places(english)) << shown(key);
    }
}

TEST(Catalogue, ReaderKeepsContextsAndJoinedLines)
{
    const std::string path = ::testing::TempDir() + "catalogue_reader.po";
    std::ofstream(path) << "msgid \"\"\nmsgstr \"header\"\n\n"
                           "msgctxt \"scale\"\nmsgid \"Manual\"\nmsgstr \"Manuell\"\n\n"
                           "#, fuzzy\nmsgid \"\"\n\"Two \"\n\"lines\"\nmsgstr \"Zwei\\n\"\n\n"
                           "msgid \"Manual\"\nmsgstr \"\"\n";
    const Catalogue read = readCatalogue(path);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read.at("scale\4Manual").translation, "Manuell");
    EXPECT_TRUE(read.at("Two lines").fuzzy);
    EXPECT_EQ(read.at("Two lines").translation, "Zwei\n");
    EXPECT_FALSE(read.at("Manual").fuzzy);
    EXPECT_EQ(read.at("Manual").translation, "");
}

// A message or status handed a bare literal reaches a German reader in English.
TEST(Catalogue, MessagesAndStatusesAreNeverBareLiterals)
{
    static const char* const calls[] = { "ShowMessage", "ShowMessageBox", "setStatus", "Status" };
    const std::string literal = "QStringLiteral(\"";
    std::string found;
    for (const auto& [path, text] : programSources())
        for (const std::string call : calls)
            for (std::size_t at = text.find(call + '('); at != std::string::npos;
                 at = text.find(call + '(', at + 1)) {
                std::size_t i = at + call.size() + 1;
                while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                    ++i;
                const bool bare = (at == 0 || !wordCharacter(text[at - 1])) &&
                    text.compare(i, literal.size(), literal) == 0 &&
                    i + literal.size() < text.size() &&
                    std::isalpha(static_cast<unsigned char>(text[i + literal.size()]));
                if (bare)
                    found += path + ": " + text.substr(at, i + literal.size() + 12 - at) + "\n";
            }
    EXPECT_EQ(found, "");
}
