// A name that the table lacks gives an empty label without a build error, so every name the
// sources read is checked against the table here.
#include "texts/TextTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::set<std::string> tableNames()
{
    std::set<std::string> names;
    for (const texts::LabelEntry& entry : texts::labelTable())
        EXPECT_TRUE(names.insert(entry.name).second) << "twice: " << entry.name;
    for (const texts::MemoEntry& entry : texts::memoTable())
        EXPECT_TRUE(names.insert(entry.name).second) << "twice: " << entry.name;
    return names;
}

TEST(TextTable, EveryNameTheSourcesReadExists)
{
    const std::set<std::string> names = tableNames();
    // "Cadena..." is only ever a text name; other names count where a text reader takes them.
    const std::regex read(
        R"re("(Cadena\w*)"|\b(?:text|Text|caption|captions|line|Line|Lines|MainText|texts|Status|MessageAndClose)\(\s*"(\w+)")re");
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
            const std::string text = body.str();
            ++files;
            for (std::sregex_iterator m(text.begin(), text.end(), read), end; m != end; ++m) {
                const std::string name = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
                ++reads;
                EXPECT_TRUE(names.count(name)) << name << " read in " << entry.path();
            }
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_GT(reads, 300);
}

TEST(TextTable, LooksUpTextsAndLines)
{
    EXPECT_STREQ(texts::englishText("CadenaMax"), "Max");
    EXPECT_EQ(texts::englishText("NoSuchText"), nullptr);
    EXPECT_STREQ(texts::englishLine("FasesEU_Delta", 2), "L31");
    EXPECT_EQ(texts::englishLine("FasesEU", 5), nullptr);
    EXPECT_EQ(texts::englishLine("FasesEU", -1), nullptr);
    EXPECT_EQ(texts::englishLine("NoSuchList", 0), nullptr);
}

} // namespace
