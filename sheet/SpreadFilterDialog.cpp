/*
 * Lets the user tick which kinds of record to show and writes the choice into a map owned by the
 * caller. load fills the list and hides each entry's key in its item; store rebuilds the keys from
 * there, so the sorted order on screen does not matter. setTarget must be called before OK can
 * succeed, and cancelling leaves the map as it was.
 */
#include "sheet/SpreadFilterDialog.h"

#include "sheet/SheetText.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace sheet {

SpreadFilterDialog::SpreadFilterDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(SheetText("Spreadsheet Filter"));
    resize(705, 359);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(SheetText("Select Parameters"), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* links = new QHBoxLayout;
    auto* all = new QLabel(QStringLiteral("<a href=\"all\">%1</a>").arg(SheetText("All")), group);
    all->setToolTip(SheetText("Check all functions"));
    auto* none =
        new QLabel(QStringLiteral("<a href=\"none\">%1</a>").arg(SheetText("None")), group);
    none->setToolTip(SheetText("Uncheck all functions"));
    // The links lead nowhere; linkActivated only serves as a click signal.
    connect(all, &QLabel::linkActivated, this, [this] { LblAllClick(); });
    connect(none, &QLabel::linkActivated, this, [this] { LblNoneClick(); });
    links->addWidget(all);
    links->addWidget(none);
    links->addStretch();
    groupLayout->addLayout(links);
    CLBParams = new QListWidget(group);
    CLBParams->setObjectName(QStringLiteral("CLBParams"));
    // Three columns: items flow down and wrap into the next column.
    CLBParams->setFlow(QListView::TopToBottom);
    CLBParams->setWrapping(true);
    CLBParams->setResizeMode(QListView::Adjust);
    // The list in a dialog 705 wide has room for three cells of 220, 660 together, but not for a
    // fourth.
    CLBParams->setGridSize(QSize(220, 18));
    groupLayout->addWidget(CLBParams);
    layout->addWidget(group, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(SheetText("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnFilter"));
    buttons->addButton(SheetText("Cancel"), QDialogButtonBox::RejectRole);
    // OK is connected by its own click and not to accept, so that a refused choice keeps the
    // dialog open.
    connect(ok, &QPushButton::clicked, this, [this] { BtnFilterClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

namespace {

// The second half of an item's key; Qt::UserRole holds the kind.
constexpr int RowsRole = Qt::UserRole + 1;

} // namespace

void SpreadFilterDialog::load(const FilterMap& map, const EntryName& name)
{
    struct Entry {
        QString text;
        FilterEntry entry;
        bool checked;
    };
    std::vector<Entry> entries;
    // The names are fetched once, before sorting, so that comparing calls no callback.
    for (const auto& [entry, shown] : map)
        entries.push_back({ name(entry), entry, shown });
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Entries with equal names, empty ones among them, keep the map's order.
    std::stable_sort(entries.begin(), entries.end(),
        [&](const Entry& a, const Entry& b) { return collator.compare(a.text, b.text) < 0; });

    // Keeps the list widget from signalling while it is refilled; its inner model still tells the
    // view.
    const QSignalBlocker blocker(CLBParams);
    CLBParams->clear();
    for (const Entry& e : entries) {
        // Giving the list as parent appends the item and hands it over, so nothing here deletes
        // it.
        auto* item = new QListWidgetItem(e.text, CLBParams);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(Qt::UserRole, int(e.entry.kind));
        item->setData(RowsRole, int(e.entry.rows));
        item->setCheckState(e.checked ? Qt::Checked : Qt::Unchecked);
    }
}

bool SpreadFilterDialog::store(FilterMap& map) const
{
    bool any = false;
    // A first pass that only looks: the map must not change when nothing is ticked.
    for (int i = 0; i < CLBParams->count(); ++i)
        any = any || CLBParams->item(i)->checkState() == Qt::Checked;
    if (!any)
        return false;
    for (int i = 0; i < CLBParams->count(); ++i) {
        const QListWidgetItem* item = CLBParams->item(i);
        // The same two values load stored, cast back to the map's key type. Both casts have to
        // match FilterEntry if its fields change.
        const FilterEntry entry { static_cast<std::uint8_t>(item->data(Qt::UserRole).toInt()),
            static_cast<FilterRows>(item->data(RowsRole).toInt()) };
        map[entry] = item->checkState() == Qt::Checked;
    }
    return true;
}

// Sets the ticks in the list only; the map follows when OK is pressed.
void SpreadFilterDialog::checkAll(bool checked)
{
    const QSignalBlocker blocker(CLBParams);
    for (int i = 0; i < CLBParams->count(); ++i)
        CLBParams->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void SpreadFilterDialog::LblAllClick()
{
    checkAll(true);
}

void SpreadFilterDialog::LblNoneClick()
{
    checkAll(false);
}

void SpreadFilterDialog::BtnFilterClick()
{
    // A missing target takes the same path as an empty choice. store writes the map as part of
    // this test, so it is up to date before accept ends exec.
    if (!target_ || !store(*target_)) {
        QMessageBox box(QMessageBox::Critical, SheetText("Error"),
            SheetText("No function is selected"), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    accept();
}

} // namespace sheet
