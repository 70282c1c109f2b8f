#pragma once
// Every user-visible text the program reads by name at run time, in English: single texts
// (`CadenaSelectPhase`, `LabelRecordedData`, ...) and numbered lists (`FasesEU`,
// `TextoErrores`, ...). The main window translates them once at start; the chart builders fall
// back on them when no main window lends its table. One table, so a name means one text.
#include <initializer_list>
#include <span>
#include <string_view>

// Marks an English text for the catalogue template where it is defined; it is translated
// where it is used.
#define N_(text) text

namespace texts {

struct LabelEntry {
    const char* name;
    const char* text;
};

struct MemoEntry {
    const char* name;
    std::initializer_list<const char*> lines;
};

std::span<const LabelEntry> labelTable();
std::span<const MemoEntry> memoTable();

// The English text of that name, or null for a name the table lacks.
const char* englishText(std::string_view name);
// Line `index` of that list, or null for an unknown list or a line out of range.
const char* englishLine(std::string_view memo, int index);

} // namespace texts
