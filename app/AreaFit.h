#pragma once
// Keeps MDI children within their area's viewport, where every control of theirs is reached.
class QMdiArea;
class QMdiSubWindow;

// A maximised child takes the viewport's size; any other is moved and, where it is larger,
// shrunk until its frame lies inside the viewport. A minimised child stays where it is.
void FitIntoArea(QMdiSubWindow& child);
void FitWindowsIntoArea(QMdiArea& area);

// Fits the child each time it is shown: a child hidden while its area changed size keeps the
// size it had, which the area does not correct while it is hidden.
void FitIntoAreaWhenShown(QMdiSubWindow& child);

// Cascades the shown children, each as large as the area leaves below and right of the last
// one's place: a child's own size hint is a strip of the area, too short for its charts.
void CascadeIntoArea(QMdiArea& area);
