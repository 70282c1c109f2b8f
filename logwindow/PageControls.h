#pragma once

#include "logview/PageTable.h"

#include <QString>

#include <vector>

class QWidget;

// A text of the log window in the user's language (the program's gettext catalogue).
QString PageText(const char* english);

// Builds the option bar of a chart page from its row of the page table (check boxes, radio
// buttons, selectors and edits, each with the control's name) on top of the page's sheet.
// Returns the controls in the table's order; none for a page without options.
std::vector<QWidget*> BuildPageOptions(int page, QWidget* sheet);

// The pixels above a page's charts: its option bar (`bar`, null for none) as high as its rows
// of controls need at `width`, and never less than the page table keeps.
int OptionBarHeight(int page, const QWidget* bar, int width);
