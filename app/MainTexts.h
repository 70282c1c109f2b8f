#pragma once
// The program's texts by name: single texts (`CadenaSelectPhase`, `LabelRecordedData`, ...)
// and numbered lists (`FasesEU`, `TextoErrores`, ...). They start in English and are
// translated once at start; every window reads them by name afterwards.
#include "texts/TextTable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <unordered_map>

class MainTexts {
public:
    using Translator = std::function<QString(const char* english)>;

    MainTexts(); // the English texts

    // Replaces every text by `translate` of its English form. Empty texts stay empty (an
    // empty message id would fetch the catalogue's header).
    void Translate(const Translator& translate);

    // The text of that name; an unknown name gives an empty text.
    QString Text(std::string_view name) const;
    // Line `index` of that list; an unknown list or a line out of range gives an empty text.
    QString Line(std::string_view memo, int index) const;
    QStringList Lines(std::string_view memo) const;

    bool HasText(std::string_view name) const { return texts_.count(name) != 0; }
    int TextCount() const { return int(texts_.size()); }
    int MemoCount() const { return int(memos_.size()); }

    // The English table, one row per text or list.
    using LabelEntry = texts::LabelEntry;
    using MemoEntry = texts::MemoEntry;
    static std::span<const LabelEntry> LabelTable() { return texts::labelTable(); }
    static std::span<const MemoEntry> MemoTable() { return texts::memoTable(); }

private:
    // Keys point into the static tables above.
    std::unordered_map<std::string_view, QString> texts_;
    std::unordered_map<std::string_view, QStringList> memos_;
};
