/*
 * Shows a set of pages through a QTabWidget while keeping page numbers apart from tab positions.
 * pages_ holds every page in the order added, and a page is matched to its tab by its widget,
 * never by a stored position. Each change of the current tab arrives in tabChanged(), the one
 * place that updates current_ and emits currentChanged().
 */
#include "logwindow/PageTabWidget.h"

#include <QTabWidget>
#include <QVBoxLayout>

PageTabWidget::PageTabWidget(QWidget* parent) : QWidget(parent), tabs_(new QTabWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    setFocusProxy(tabs_);
    connect(tabs_, &QTabWidget::currentChanged, this, &PageTabWidget::tabChanged);
}

int PageTabWidget::addTab(QWidget* page, const QString& caption)
{
    // Recorded before its tab is inserted: the first tab becomes current at once, and tabChanged()
    // then looks the page up in this list.
    pages_.push_back({ page, caption });
    placeTab(count() - 1);
    return count() - 1;
}

void PageTabWidget::setCurrentIndex(int page)
{
    if (page < 0 || page >= count() || page == current_)
        return;
    if (tabOf(page) < 0)
        placeTab(page);
    // current_ is not set here; the tab widget's signal leads to tabChanged(), which does it.
    tabs_->setCurrentIndex(tabOf(page));
}

QWidget* PageTabWidget::widget(int page) const
{
    return page >= 0 && page < count() ? pages_[std::size_t(page)].widget : nullptr;
}

QString PageTabWidget::tabText(int page) const
{
    return page >= 0 && page < count() ? pages_[std::size_t(page)].caption : QString();
}

bool PageTabWidget::isTabVisible(int page) const
{
    return page >= 0 && page < count() && pages_[std::size_t(page)].shown;
}

void PageTabWidget::setTabVisible(int page, bool visible)
{
    if (page < 0 || page >= count() || pages_[std::size_t(page)].shown == visible)
        return;
    // Set before the tab moves, because removing the current tab calls tabChanged() from within
    // takeTab().
    pages_[std::size_t(page)].shown = visible;
    if (visible)
        placeTab(page);
    else
        takeTab(page);
}

QTabBar* PageTabWidget::tabBar() const
{
    return tabs_->tabBar();
}

int PageTabWidget::tabOf(int page) const
{
    return tabs_->indexOf(pages_[std::size_t(page)].widget);
}

int PageTabWidget::pageOfTab(int tab) const
{
    QWidget* shown = tabs_->widget(tab);
    for (int page = 0; page < count(); ++page)
        if (pages_[std::size_t(page)].widget == shown)
            return page;
    return -1;
}

void PageTabWidget::placeTab(int page)
{
    if (tabOf(page) >= 0)
        return;
    // The tab goes behind those of the lower-numbered pages that have one: with page 1 hidden,
    // page 3 goes to position 2.
    int at = 0;
    for (int before = 0; before < page; ++before)
        at += tabOf(before) >= 0 ? 1 : 0;
    const Page& p = pages_[std::size_t(page)];
    tabs_->insertTab(at, p.widget, p.caption);
}

void PageTabWidget::takeTab(int page)
{
    const int tab = tabOf(page);
    // Removing a tab does not delete its widget, so the page can be placed again later.
    if (tab >= 0)
        tabs_->removeTab(tab);
}

void PageTabWidget::tabChanged(int tab)
{
    // Inserting or removing a tab before the current one renumbers it: the page stays.
    const int page = pageOfTab(tab);
    if (page == current_)
        return;
    const int left = current_;
    // Updated before takeTab() below, whose removal can signal again: that nested call then finds
    // the page unchanged and returns.
    current_ = page;
    // A hidden page's tab was in the bar only while the page was in sight.
    if (left >= 0 && !pages_[std::size_t(left)].shown)
        takeTab(left);
    Q_EMIT currentChanged(page);
}
