#pragma once

class QWidget;

// Builds the option bar of each chart page (check boxes, radio buttons, selectors and edits,
// named as the rest of the program finds them) on top of the page's sheet. Returns the bar, or
// null for a page without options.
QWidget* BuildPageOptions(int page, QWidget* sheet);
