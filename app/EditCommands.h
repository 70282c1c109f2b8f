#pragma once
// The Edit menu's Cut, Copy and Paste, their twins in the Summary texts' pop-up menu and the
// Screens pop-up's "Copy to clipboard": the Summary page's texts, or a picture of what the
// active page shows.
#include <QObject>

class LogOpeningMainWindow;
class QPainter;
class QSize;
class QWidget;
class TVP;
class TVen;

class EditCommands : public QObject {
    Q_OBJECT
public:
    EditCommands(TVP& mainWindow, LogOpeningMainWindow& logs);

    // On the Summary page: Cut and Copy only with text in the chosen field, Paste only with
    // text on the clipboard (Edit items and pop-up items alike).
    void MenuEditClick();
    void EditCutClick();
    // The chosen field's selection, or the active page's picture where the page has one.
    void EditCopyClick();
    void EditPasteClick();

    // The picture Copy puts on the clipboard for `page` of `window`, and its painting; an
    // empty size for a page without one.
    static QSize PagePictureSize(TVen& window, int page);
    static void DrawPagePicture(TVen& window, int page, QPainter& painter);

private:
    // The Summary text SummaryEditFocus names, on the active log window; null for none.
    QWidget* summaryField() const;
    void setEditItems(bool cut, bool copy, bool paste);

    TVP& vp_;
    LogOpeningMainWindow& logs_;
};
