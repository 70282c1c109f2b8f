/*
 * Turns a page's control specs from the page table into an option bar on top of its sheet, and
 * works out how much height that bar takes. The controls are made in table order as children of
 * one bar whose layout wraps them into rows, so the bar's height depends on its width and is asked
 * for again at each layout. Captions pass through PageText() for translation.
 */
#include "logwindow/PageControls.h"

#include "platform/WrappingRowLayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <algorithm>

#include <libintl.h>

namespace {

// `radios` is the bar's one button group, null until the first radio button creates it; sharing it
// makes the bar's radio buttons exclude each other. The bar owns the group and the controls.
QWidget* makeControl(const PageControlSpec& c, QWidget* bar, QButtonGroup*& radios)
{
    const QString caption = PageText(c.caption);
    QWidget* w = nullptr;
    switch (c.kind) {
    case ControlKind::Check:
        w = new QCheckBox(caption, bar);
        break;
    case ControlKind::Radio: {
        auto* radio = new QRadioButton(caption, bar);
        if (!radios)
            radios = new QButtonGroup(bar);
        radios->addButton(radio);
        w = radio;
        break;
    }
    case ControlKind::Combo:
        w = new QComboBox(bar);
        break;
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(bar);
        edit->setMaximumWidth(40);
        w = edit;
        break;
    }
    case ControlKind::Button:
        w = new QPushButton(caption, bar);
        break;
    }
    w->setObjectName(QString::fromLatin1(c.name));
    return w;
}

// One row of controls, or the room the page table keeps above the charts.
int leastBarHeight(int page)
{
    const int top = Pages[std::size_t(page)].chartTop;
    // A page whose table row gives no room still gets 22 pixels.
    return top > 0 ? top : 22;
}

} // namespace

QString PageText(const char* english)
{
    // gettext answers an empty text with the catalogue's header entry, so an empty caption must
    // not reach it.
    if (*english == '\0')
        return {};
    // The program's text domain, which the program entry binds to its catalogues.
    return QString::fromUtf8(dgettext("lumarix", english));
}

int OptionBarHeight(int page, const QWidget* bar, int width)
{
    return bar ? std::max(leastBarHeight(page), bar->heightForWidth(width))
               : Pages[std::size_t(page)].chartTop;
}

std::vector<QWidget*> BuildPageOptions(int page, QWidget* sheet)
{
    const std::span<const PageControlSpec> specs = ControlsOf(page);
    std::vector<QWidget*> controls;
    if (specs.empty())
        return controls;
    auto* bar = new QWidget(sheet);
    // The bar's name is the sheet's name with its first four characters cut off, so a sheet name
    // needs at least four.
    bar->setObjectName(QStringLiteral("Toolbar") + QString::fromLatin1(Pages[page].sheetName + 4));
    // As many rows as the sheet's width needs, at least the room the table keeps.
    bar->setMinimumHeight(leastBarHeight(page));
    auto* layout = new WrappingRowLayout(bar);
    layout->setContentsMargins(2, 0, 2, 0);
    QButtonGroup* radios = nullptr;
    controls.reserve(specs.size());
    for (const PageControlSpec& c : specs) {
        controls.push_back(makeControl(c, bar, radios));
        layout->addWidget(controls.back());
    }
    // The cast is unchecked: the sheet must already have a box layout. Position 0 puts the bar
    // above what is there.
    static_cast<QBoxLayout*>(sheet->layout())->insertWidget(0, bar);
    return controls;
}
