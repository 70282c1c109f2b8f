#pragma once
// Qt's tr() (and the toolkit's own texts) through the program's gettext catalogue, the
// disambiguation being the context (msgctxt); a text the catalogue lacks is left to the
// translators installed before this one.
#include <QTranslator>

class CatalogueTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText,
        const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }
};
