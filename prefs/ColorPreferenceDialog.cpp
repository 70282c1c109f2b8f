/*
 * Lets the user edit a page of colours laid out by a ColorDialogSpec. The constructor builds
 * widgets for all rows of the spec, and their indices match those of the model. Each use first
 * loads the model, then arranges the visible rows and copies the model's state into the widgets.
 * Picked colours and the reset to defaults change only the model; the caller's table and panel are
 * written when the dialog is accepted.
 */
#include "prefs/ColorPreferenceDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace prefs {

namespace {

// Labels show "&&" as the single ampersand it stands for; group boxes do that themselves.
QString labelText(const QString& text)
{
    QString shown = text;
    return shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Grid column 0 holds the captions, so the colour columns start at 1.
int columnOf(ColorColumn column)
{
    return 1 + int(column);
}

} // namespace

ColorPreferenceDialog::ColorPreferenceDialog(
    const ColorDialogSpec& spec, const TextLookup& texts, ColorPicker picker, QWidget* parent)
    : QDialog(parent), model_(spec)
{
    setWindowTitle(texts("CadenaColorPreferences"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);

    group_ = new QGroupBox(texts(spec.titleKey), this);
    QFont bold = group_->font();
    bold.setBold(true);
    // Child widgets inherit the group's font, so the labels inside are set back to the dialog's
    // own font to keep only the title bold.
    group_->setFont(bold);
    grid_ = new QGridLayout(group_);
    grid_->setColumnMinimumWidth(0, 120);

    // Column heads only over the columns that hold a visible button.
    bool used[3] = {};
    for (const ColorRowSpec& row : spec.rows)
        for (const ColorButtonSpec& b : row.buttons)
            used[int(b.column)] = used[int(b.column)] || b.visible;
    const char* heads[] = { "CadenaMax", "CadenaAvg", "CadenaMin" };
    // When each row has exactly one button, there is nothing to tell apart by column and the heads
    // are left out.
    const bool channelPage = std::all_of(spec.rows.begin(), spec.rows.end(),
        [](const ColorRowSpec& r) { return r.buttons.size() == 1; });
    for (int c = 0; c < 3; ++c)
        if (used[c] && !channelPage) {
            auto* head = new QLabel(labelText(texts(heads[c])), group_);
            head->setFont(font());
            grid_->addWidget(head, 0, 1 + c, Qt::AlignHCenter);
        }

    // Every row gets its widgets, visible or not, so that rows_ can be indexed by the spec's row
    // number. They enter the grid only in arrangeRows.
    for (std::size_t r = 0; r < spec.rows.size(); ++r) {
        RowWidgets widgets;
        widgets.label = new QLabel(labelText(texts(spec.rows[r].captionKey)), group_);
        widgets.label->setFont(font());
        for (std::size_t b = 0; b < spec.rows[r].buttons.size(); ++b) {
            auto* button = new ColorButton(picker, group_);
            button->setVisible(spec.rows[r].buttons[b].visible);
            // The row and button numbers are captured by value, as the loop variables are gone by
            // the time a colour is picked.
            connect(button, &ColorButton::colorPicked, this,
                [this, r, b](Bgr color) { model_.setColor(int(r), int(b), color); });
            widgets.buttons.push_back(button);
        }
        rows_.push_back(std::move(widgets));
    }

    default_ = new QPushButton(labelText(texts("CadenaDefault")), this);
    ok_ = new QPushButton(labelText(texts("CadenaOK")), this);
    cancel_ = new QPushButton(labelText(texts("CadenaCancel")), this);
    for (QPushButton* b : { default_, ok_, cancel_ }) {
        // Push buttons in a dialog are auto-default unless told otherwise.
        b->setAutoDefault(false);
        b->setMinimumWidth(94);
    }
    connect(default_, &QPushButton::clicked, this, [this] {
        model_.resetToDefaults();
        showModel();
    });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(default_);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group_);
    layout->addLayout(buttons);
    // The window follows its layout's size, so it shrinks or grows when arrangeRows changes the
    // number of rows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    arrangeRows();
    ok_->setFocus();
}

// `row` counts the spec's rows, hidden ones included, not the lines on screen. Neither index is
// checked.
ColorButton* ColorPreferenceDialog::button(int row, int index) const
{
    return rows_[std::size_t(row)].buttons[std::size_t(index)];
}

void ColorPreferenceDialog::prepare(
    const ColorPresence& presence, std::span<const std::int32_t, kPanelEntryCount> panel)
{
    // The model comes first: both calls below read their rows, states and colours from it.
    model_.show(presence, panel);
    arrangeRows();
    showModel();
}

// Blocks until the dialog closes. On false, `panel` and `table` are as the caller passed them,
// because prepare only reads the panel and commit is not reached.
bool ColorPreferenceDialog::edit(
    const ColorPresence& presence, PanelEntrySpan panel, ColorTableSpan table)
{
    prepare(presence, panel);
    // The dialog can be used again, and the focus may still be where the last use left it.
    ok_->setFocus();
    if (exec() != QDialog::Accepted)
        return false;
    model_.commit(table, panel);
    return true;
}

void ColorPreferenceDialog::showModel()
{
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const bool enabled = model_.rowEnabled(int(r));
        rows_[r].label->setEnabled(enabled);
        for (std::size_t b = 0; b < rows_[r].buttons.size(); ++b) {
            rows_[r].buttons[b]->setEnabled(enabled);
            // setColor sends no colorPicked, so this refresh does not write back into the model.
            rows_[r].buttons[b]->setColor(model_.color(int(r), int(b)));
        }
    }
}

void ColorPreferenceDialog::arrangeRows()
{
    const std::vector<int> shown = model_.visibleRows();
    // All rows leave the grid before any is placed, so no widget keeps a cell from an earlier
    // arrangement. Removing a widget from the layout does not delete it; the group box stays its
    // parent.
    for (RowWidgets& row : rows_) {
        grid_->removeWidget(row.label);
        row.label->hide();
        for (ColorButton* b : row.buttons) {
            grid_->removeWidget(b);
            b->hide();
        }
    }
    int line = 1;
    for (int r : shown) {
        RowWidgets& row = rows_[std::size_t(r)];
        grid_->addWidget(row.label, line, 0);
        row.label->show();
        const ColorRowSpec& spec = model_.spec().rows[std::size_t(r)];
        for (std::size_t b = 0; b < row.buttons.size(); ++b) {
            if (!spec.buttons[b].visible)
                continue;
            // A lone button meant for the Max column goes to the middle one, grid column 2;
            // buttons of other columns keep their place.
            const int column = row.buttons.size() == 1 && spec.buttons[b].column == ColorColumn::Max
                ? 2
                : columnOf(spec.buttons[b].column);
            grid_->addWidget(row.buttons[b], line, column, Qt::AlignHCenter);
            row.buttons[b]->show();
        }
        ++line;
    }
}

} // namespace prefs
