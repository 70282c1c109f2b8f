#pragma once
// Text broken into lines that fit a width on a print canvas, at the canvas's current font.
#include "print/PrintCanvas.h"

#include <QStringList>

namespace print {

// Words go on a line while it stays within `width`; a word wider than that alone is broken
// between characters. An empty text is one empty line.
QStringList wrappedLines(const PrintCanvas& canvas, const QString& text, int width);

} // namespace print
