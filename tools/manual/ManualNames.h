#pragma once
// What a manual's Markdown names of the program. A bold span names what the program shows on
// screen: a menu item by its path ("File > Download"), a tab, button, field, tool bar or window
// by its caption; a full stop that ends the span ends the sentence, not the name. A quoted span
// ("..." or „...“) is a text the program writes where the manual's build cannot look: a
// message, an instrument's question, a word of a report. Code spans name neither.
#include <QString>

#include <functional>
#include <vector>

struct NamedItem {
    QString text;
    bool quoted = false;
    int line = 0; // 1-based, of the Markdown source
};

std::vector<NamedItem> NamedItems(const QString& markdown);

// The items that are not what the program shows (`shown`) or, for a quoted one, writes
// (`written`); each as "line: text" for a build log.
QStringList UnknownNames(const std::vector<NamedItem>& items,
    const std::function<bool(const QString&)>& shown,
    const std::function<bool(const QString&)>& written);
