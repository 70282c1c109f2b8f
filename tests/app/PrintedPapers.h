#pragma once
// The papers the printout tests print pages on: the smallest a printout is laid out for and the
// two most users print on.
#include <QPageSize>

struct PrintedPaper {
    QPageSize::PageSizeId size;
    const char* name;
};

inline constexpr PrintedPaper kPrintedPapers[] = {
    { QPageSize::A5, "A5" },
    { QPageSize::A4, "A4" },
    { QPageSize::Letter, "Letter" },
};
