#include "logview/ChannelCaptions.h"

#include "logview/PageTable.h"

#include <gtest/gtest.h>

namespace {

TEST(ChannelCaptions, UnitsAndTotalFollowThePage)
{
    struct Case {
        char naming;
        int page;
        ChannelCaptionArray captions;
    };
    const Case cases[] = {
        { 'E', LogPage::VoltsAmps,
            { "L1N(V)", "L2N(V)", "L3N(V)", "LNG(V)", "L1(A)", "L2(A)", "L3(A)", "N(A)", "L12(V)",
                "L23(V)", "L31(V)" } },
        { 'E', LogPage::Power,
            { "L1N(W)", "L2N(W)", "L3N(W)", "Total(W)", "L1", "L2", "L3", "N", "L12(W)", "L23(W)",
                "L31(W)" } },
        { 'U', LogPage::Energy,
            { "AN(Wh)", "BN(Wh)", "CN(Wh)", "Total(Wh)", "A", "B", "C", "N", "AB(Wh)", "BC(Wh)",
                "CA(Wh)" } },
        { 'U', LogPage::Flicker, { "AN", "BN", "CN", "NG", "A", "B", "C", "N", "AB", "BC", "CA" } },
        { 'U', -1,
            { "AN(V)", "BN(V)", "CN(V)", "NG(V)", "A(A)", "B(A)", "C(A)", "N(A)", "AB(V)", "BC(V)",
                "CA(V)" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChannelBoxCaptions(c.naming, c.page, "Total"), c.captions) << c.page;
}

} // namespace
