#pragma once
// Whether a PDF file ends as its writer meant it to: a printer's engine does not report the
// writes that a full disk refused, and a document cut short by one opens in no reader.

namespace print {

// True when the file open at `fd` ends with "startxref", an offset and "%%EOF", and the offset
// leads to its cross-reference table (or stream): no byte before it was lost.
bool PdfEndsWhole(int fd);

} // namespace print
