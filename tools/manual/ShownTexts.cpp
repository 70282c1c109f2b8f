/*
 * Gathers the texts of live menus and widgets into one set, which contains() searches by exact
 * match. The menu functions walk visible, enabled actions and build paths as they descend;
 * addWindow walks child widgets and addWidget picks the texts by widget class. Every text ends in
 * add(), which brings it to one form and drops it if empty, so a text met twice is held once.
 */
#include "tools/manual/ShownTexts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QToolButton>

namespace {

// Cells of a larger view are records, not captions.
constexpr int kMostCaptionCells = 400;

// A caption as its reader meets it: mnemonic marks gone where the widget has them ("&&" is
// "&"), every run of blanks one blank, no blank or colon at either end.
QString readCaption(const QString& caption, bool mnemonics)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // With mnemonics, "Save && E&xit" reads "Save & Exit". This pass must run only once per
        // text: a second one would take the "&" just kept, which is why add() passes false.
        if (mnemonics && caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                text += caption[++i];
            continue;
        }
        text += caption[i];
    }
    // Blanks go first so that a colon before trailing blanks is found; "Port : " becomes "Port :",
    // then "Port " and, by the last trim, "Port".
    text = text.simplified();
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

// Markup in a rich text label is removed, since the reader sees only the words.
QString plainLabel(const QLabel& label)
{
    const QString text = label.text();
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

} // namespace

void ShownTexts::add(const QString& text)
{
    const QString caption = readCaption(text, false);
    if (!caption.isEmpty())
        texts_.insert(caption);
}

void ShownTexts::addMenuBar(const QMenuBar& bar)
{
    for (QAction* item : bar.actions()) {
        if (!item->isVisible() || !item->isEnabled())
            continue;
        const QString title = readCaption(item->text(), true);
        add(title);
        // Without captions, an item below the title enters the set by its full path alone.
        if (item->menu())
            addMenu(*item->menu(), title, false);
    }
}

void ShownTexts::addPopup(const QMenu& menu)
{
    addMenu(menu, {}, true);
}

void ShownTexts::addCaptionOf(const QAction& item)
{
    add(readCaption(item.text(), true));
}

// Walks a menu and its submenus depth first. An item that is skipped takes its whole submenu with
// it. `captions` also adds each item's bare text, at every depth.
void ShownTexts::addMenu(const QMenu& menu, const QString& path, bool captions)
{
    for (QAction* item : menu.actions()) {
        if (item->isSeparator() || !item->isVisible() || !item->isEnabled())
            continue;
        const QString text = readCaption(item->text(), true);
        // An empty path makes the item's own text the start: "View", then "View > Toolbars", then
        // "View > Toolbars > Main".
        const QString itemPath = path.isEmpty() ? text : path + QStringLiteral(" > ") + text;
        if (captions)
            add(text);
        add(itemPath);
        if (item->menu())
            addMenu(*item->menu(), itemPath, captions);
    }
}

void ShownTexts::addWindow(const QWidget& window)
{
    add(window.windowTitle());
    // findChildren reaches all depths, and isVisibleTo asks whether the widget would show if
    // `window` did, so a dialog not yet opened can be read.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // A menu is a window of its own, shown only when it pops up.
        if (!widget->isWindow() && widget->isVisibleTo(&window))
            addWidget(*widget);
    }
}

void ShownTexts::addWidget(const QWidget& widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        add(readCaption(button->text(), true));
        // A tool button's picture is named by its hint.
        if (qobject_cast<const QToolButton*>(button))
            add(button->toolTip());
    } else if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        add(plainLabel(*label));
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        add(readCaption(group->title(), true));
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        // Every entry counts, not just the current one, as the user sees them all on opening the
        // list.
        for (int i = 0; i < combo->count(); ++i)
            add(combo->itemText(i));
        add(combo->toolTip());
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                add(readCaption(tabs->tabText(i), true));
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        add(edit->placeholderText());
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) {
        const QAbstractItemModel* model = view->model();
        if (!model)
            return;
        const int rows = model->rowCount();
        const int columns = model->columnCount();
        for (int c = 0; c < columns && c < kMostCaptionCells; ++c)
            add(model->headerData(c, Qt::Horizontal).toString());
        // 100 rows of 4 columns make 400 cells and are read; 101 rows make 404, and only the
        // headers are kept. The 64-bit product cannot overflow for large models.
        if (qint64(rows) * columns <= kMostCaptionCells)
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    add(model->index(r, c).data().toString());
    }
}
