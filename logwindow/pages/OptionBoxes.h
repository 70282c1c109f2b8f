#pragma once
// A page's option boxes as the builders' option state. Written from code with the boxes'
// signals blocked, so that setting them never starts another build; a box of an exclusive group
// may be unchecked here, which the group alone would refuse.
#include "charts/VoltageCurrent.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <array>
#include <cstddef>

namespace pages {

template<std::size_t N>
std::array<charts::OptionState, N> readOptionBoxes(const std::array<QAbstractButton*, N>& boxes)
{
    std::array<charts::OptionState, N> options {};
    for (std::size_t i = 0; i < N; ++i)
        options[i] = { boxes[i]->isChecked(), boxes[i]->isEnabled(), !boxes[i]->isHidden() };
    return options;
}

template<std::size_t N>
void writeOptionBoxes(
    const std::array<QAbstractButton*, N>& boxes, const std::array<charts::OptionState, N>& options)
{
    for (std::size_t i = 0; i < N; ++i) {
        QAbstractButton* b = boxes[i];
        const QSignalBlocker quiet(b);
        QButtonGroup* group = b->group();
        if (group && !options[i].checked && b->isChecked())
            group->setExclusive(false);
        b->setChecked(options[i].checked);
        if (group)
            group->setExclusive(true);
        b->setEnabled(options[i].enabled);
        b->setHidden(!options[i].visible);
    }
}

} // namespace pages

namespace pages {

// Plain checked states, for pages whose builders change only those.
template<std::size_t N>
std::array<bool, N> readCheckedBoxes(const std::array<QAbstractButton*, N>& boxes)
{
    std::array<bool, N> checked {};
    for (std::size_t i = 0; i < N; ++i)
        checked[i] = boxes[i]->isChecked();
    return checked;
}

template<std::size_t N>
void writeCheckedBoxes(
    const std::array<QAbstractButton*, N>& boxes, const std::array<bool, N>& checked)
{
    for (std::size_t i = 0; i < N; ++i) {
        const QSignalBlocker quiet(boxes[i]);
        boxes[i]->setChecked(checked[i]);
    }
}

} // namespace pages
