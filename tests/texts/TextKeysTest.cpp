// A name that the table lacks gives an empty label without a build error, so every name the
// sources read is checked against the table here.
#include "TestPaths.h"
#include "texts/TextTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Labels and memos go into one set, so a name found in both tables fails just as one repeated
// within a table does.
std::set<std::string> tableNames()
{
    std::set<std::string> names;
    for (const texts::LabelEntry& entry : texts::labelTable())
        EXPECT_TRUE(names.insert(entry.name).second) << "twice: " << entry.name;
    for (const texts::MemoEntry& entry : texts::memoTable())
        EXPECT_TRUE(names.insert(entry.name).second) << "twice: " << entry.name;
    return names;
}

bool isWordChar(char c)
{
    // isalnum is defined only for unsigned char values and EOF; a plain char from a UTF-8 sequence
    // can be negative.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The quoted word starting at `at` (just past its opening quote), or empty when the literal is
// not a plain word.
std::string quotedWord(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && isWordChar(text[end]))
        ++end;
    // The word must run right up to a closing quote: "with space" stops at the blank and gives
    // nothing, as does text that ends before the quote.
    return end < text.size() && text[end] == '"' ? std::string(text.substr(at, end - at))
                                                 : std::string();
}

// "Cadena..." is only ever a text name; other names count where a text reader takes them.
std::vector<std::string> namesReadIn(std::string_view text)
{
    static constexpr std::string_view kReaders[] = { "text", "Text", "caption", "captions", "line",
        "Line", "Lines", "MainText", "texts", "Status", "MessageAndClose" };
    std::vector<std::string> names;
    // This pass needs no call around the literal, so a "Cadena..." name inside a reader's call is
    // found here and again below; the result may hold duplicates.
    for (std::size_t q = text.find("\"Cadena"); q != std::string_view::npos;
         q = text.find("\"Cadena", q + 1))
        if (std::string name = quotedWord(text, q + 1); !name.empty())
            names.push_back(std::move(name));
    for (std::string_view reader : kReaders)
        for (std::size_t at = text.find(reader); at != std::string_view::npos;
             at = text.find(reader, at + 1)) {
            // Only a whole identifier counts: "text" inside "subtext(" follows a word character
            // and is passed over, while "texts.Text(" passes because of the dot.
            if (at > 0 && isWordChar(text[at - 1]))
                continue;
            std::size_t i = at + reader.size();
            // The parenthesis must follow at once, so "text" does not match the start of "texts(";
            // that call is left to its own entry in the list.
            if (i >= text.size() || text[i] != '(')
                continue;
            ++i;
            // Line breaks are skipped too, so a literal wrapped onto the line after the call is
            // still read.
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            if (i < text.size() && text[i] == '"')
                if (std::string name = quotedWord(text, i + 1); !name.empty())
                    names.push_back(std::move(name));
        }
    return names;
}

TEST(TextTable, EveryNameTheSourcesReadExists)
{
    const std::set<std::string> names = tableNames();
    int files = 0;
    int reads = 0;
    for (const char* folder : { "app", "charts", "logwindow", "stats", "export", "sheet", "print",
             "prefs", "instruments" }) {
        const fs::path root = fs::path(LUMARIX_SOURCE_DIR) / folder;
        if (!fs::exists(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            std::ifstream in(entry.path());
            std::stringstream body;
            body << in.rdbuf();
            ++files;
            for (const std::string& name : namesReadIn(body.str())) {
                ++reads;
                EXPECT_TRUE(names.count(name)) << name << " read in " << entry.path();
            }
        }
    }
    // A wrong source root would skip every folder and check nothing; these lower bounds make such
    // an empty run fail.
    EXPECT_GT(files, 100);
    EXPECT_GT(reads, 300);
}

TEST(TextTable, FindsTheNamesASourceReads)
{
    // Yields CadenaB, CadenaC from the prefix pass, then CadenaB again through "text" and LabelA
    // through "Text"; the set below removes the repeat and the order.
    const std::vector<std::string> read = namesReadIn(
        R"(x = texts.Text("LabelA"); y = context.text( "CadenaB"); z = subtext("NotThis");
           w = QStringLiteral("CadenaC"); v = caption("with space");)");
    EXPECT_EQ(std::set<std::string>(read.begin(), read.end()),
        (std::set<std::string> { "CadenaB", "CadenaC", "LabelA" }));
}

TEST(TextTable, LooksUpTextsAndLines)
{
    EXPECT_STREQ(texts::englishText("CadenaMax"), "Max");
    EXPECT_EQ(texts::englishText("NoSuchText"), nullptr);
    EXPECT_STREQ(texts::englishLine("FasesEU_Delta", 2), "L31");
    // Lines count from 0, and null past the end is what lets a loop over a list stop without
    // knowing its length.
    EXPECT_EQ(texts::englishLine("FasesEU", 5), nullptr);
    EXPECT_EQ(texts::englishLine("FasesEU", -1), nullptr);
    EXPECT_EQ(texts::englishLine("NoSuchList", 0), nullptr);
}

} // namespace
