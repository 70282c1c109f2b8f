/*
 * Keeps two maps by name, one of single texts and one of line lists, and rebuilds both from the
 * static English tables at each Translate; the constructor does so with a converter that returns
 * the English unchanged. Lookups warn of an unknown name and give an empty value.
 */
#include "app/MainTexts.h"

namespace {
QString Identity(const char* english)
{
    return QString::fromUtf8(english);
}
} // namespace

MainTexts::MainTexts()
{
    Translate(Identity);
}

void MainTexts::Translate(const Translator& translate)
{
    auto convert = [&](const char* english) { return *english ? translate(english) : QString(); };
    texts_.clear();
    memos_.clear();
    for (const LabelEntry& entry : LabelTable())
        texts_[entry.name] = convert(entry.text);
    for (const MemoEntry& entry : MemoTable()) {
        // A list without lines still gets its entry, so asking for it gives no warning.
        QStringList& lines = memos_[entry.name];
        for (const char* line : entry.lines)
            lines.append(convert(line));
    }
}

QString MainTexts::Text(std::string_view name) const
{
    const auto found = texts_.find(name);
    if (found == texts_.end()) {
        qWarning("No text named %.*s", int(name.size()), name.data());
        return QString();
    }
    return found->second;
}

QString MainTexts::Line(std::string_view memo, int index) const
{
    // `value` gives an empty string for an index outside the list, negative ones included.
    return Lines(memo).value(index);
}

QStringList MainTexts::Lines(std::string_view memo) const
{
    const auto found = memos_.find(memo);
    if (found == memos_.end()) {
        qWarning("No text list named %.*s", int(memo.size()), memo.data());
        return QStringList();
    }
    return found->second;
}
