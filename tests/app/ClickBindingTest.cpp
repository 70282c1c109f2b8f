// Check-box and radio-button handlers run on changes from code too, unless silenced.
#include "app/ClickBinding.h"
#include "app/TVP.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(ClickBinding, CheckBoxHandlerRunsWhenCodeSetsTheBox)
{
    QCheckBox box;
    int clicks = 0;
    // The second argument is the handler's context object; here the box serves as its own.
    OnCheckBoxClick(&box, &box, [&] { ++clicks; });
    box.setChecked(true);
    box.setChecked(true); // no change, no click
    box.setChecked(false);
    EXPECT_EQ(clicks, 2);
}

TEST(ClickBinding, RadioHandlerRunsForTheNewlyCheckedButtonOnly)
{
    QWidget parent;
    auto* first = new QRadioButton(&parent);
    auto* second = new QRadioButton(&parent);
    int firstClicks = 0;
    int secondClicks = 0;
    OnRadioClick(first, &parent, [&] { ++firstClicks; });
    OnRadioClick(second, &parent, [&] { ++secondClicks; });
    first->setChecked(true);
    // Buttons sharing a parent exclude each other, so this also unchecks the first one. Its count
    // must stay at 1, as being unchecked is no click.
    second->setChecked(true);
    EXPECT_EQ(firstClicks, 1);
    EXPECT_EQ(secondClicks, 1);
}

TEST(ClickBinding, SilencedBoxesChangeWithoutRunningTheirHandlers)
{
    TVP window;
    int clicks = 0;
    for (QCheckBox* box : window.ChannelBoxes())
        OnCheckBoxClick(box, &window, [&] { ++clicks; });
    {
        // Handlers are silenced only while this object lives. The inner scope ends it before the
        // last change below, which must count again.
        const ClickSilencer silence(window.ChannelBoxes());
        for (QCheckBox* box : window.ChannelBoxes())
            box->setChecked(true);
    }
    EXPECT_EQ(clicks, 0);
    // Shows that the silenced loop really changed the boxes.
    EXPECT_TRUE(window.Canal31->isChecked());
    window.Canal31->setChecked(false);
    EXPECT_EQ(clicks, 1);
}

} // namespace
