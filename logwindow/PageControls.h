#pragma once

#include <QString>

class QWidget;

// A text of the log window in the user's language (the program's gettext catalogue).
QString PageText(const char* english);

// Builds the option bar of each chart page (check boxes, radio buttons, selectors and edits,
// named as the rest of the program finds them) on top of the page's sheet. Returns the bar, or
// null for a page without options.
QWidget* BuildPageOptions(int page, QWidget* sheet);
