#pragma once
#include "model/RecordList.h"

#include <gtest/gtest.h>

// Every record a reader or decoder placed in a log sits in the log's own arena, so the whole
// log goes back in one release at close.
inline testing::AssertionResult EveryRecordInTheLogsArena(qz::vector& records)
{
    for (std::uint32_t i = 0; i < records.Count(); ++i) {
        if (!records.Arena().Contains(records.Get(i)))
            return testing::AssertionFailure()
                << "record " << i << " of kind " << int { records.Get(i)->kindTag }
                << " is not in the log's arena";
    }
    return testing::AssertionSuccess();
}
