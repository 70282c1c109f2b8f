#pragma once
// The channel names a text of a view holds, for the tests that hold every view of a log to one
// name per channel.
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace channelwords {

// The names of each naming: every phase-name list's lines but the total.
inline const std::set<QString> kEuropeanNames { "L1N", "L2N", "L3N", "NG", "L12", "L23", "L31",
    "N", "L1", "L2", "L3" };
inline const std::set<QString> kOtherNames { "AN", "BN", "CN", "NG", "AB", "BC", "CA", "N", "A",
    "B", "C" };

// The channel names a text holds, units in brackets left out: "%H1 L12 (V)" -> {L12}.
inline std::set<QString> namesIn(QString text, char naming)
{
    const std::set<QString>& known = naming == 'E' ? kEuropeanNames : kOtherNames;
    text.remove(QRegularExpression(QStringLiteral("\\([^)]*\\)")));
    std::set<QString> names;
    for (const QString& word :
        text.split(QRegularExpression(QStringLiteral("[\\s,;/]+")), Qt::SkipEmptyParts))
        if (known.count(word))
            names.insert(word);
    return names;
}

// A box's caption without its unit: "L12(V)" -> "L12".
inline QString nameOf(const QString& caption)
{
    return caption.section(QLatin1Char('('), 0, 0).trimmed();
}

// Each name a log's views give each channel, with where it was read first.
class NameBook {
public:
    void take(int channel, const QString& name, const std::string& at)
    {
        if (!name.isEmpty())
            names_[channel].emplace(name, at);
    }
    // Whether `name` was read for `channel`.
    bool has(int channel, const QString& name) const
    {
        const auto named = names_.find(channel);
        return named != names_.end() && named->second.count(name) > 0;
    }
    // Every name read for any channel.
    std::set<QString> all() const
    {
        std::set<QString> out;
        for (const auto& [channel, named] : names_)
            for (const auto& [name, at] : named)
                out.insert(name);
        return out;
    }
    // Fails for each channel read more than one way; `where` names the log.
    void expectOneNameEach(const std::string& where) const
    {
        for (const auto& [channel, named] : names_) {
            std::string list;
            for (const auto& [name, at] : named)
                list += " '" + name.toStdString() + "' (" + at + ")";
            EXPECT_EQ(named.size(), 1u) << where << ": channel " << channel << " reads" << list;
        }
    }

private:
    std::map<int, std::map<QString, std::string>> names_;
};

} // namespace channelwords
