// The German catalogue against the template, and the template against the texts the sources
// translate now (extracted into the build tree by the same xgettext call that writes it).
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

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

} // namespace

TEST(Catalogue, TemplateHoldsEveryTextTheSourcesTranslate)
{
    const Catalogue extracted = readCatalogue(LUMARIX_EXTRACTED_POT);
    const Catalogue stored = readCatalogue(LUMARIX_SOURCE_DIR "/locale/lumarix.pot");
    EXPECT_GT(extracted.size(), 900u);
    for (const auto& [key, message] : extracted)
        EXPECT_TRUE(stored.count(key)) << "not in locale/lumarix.pot: " << shown(key);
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
