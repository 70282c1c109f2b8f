// Test main for tests without widgets. The C library takes the locale of the environment, as
// the program's application object makes it do, so a run under a comma-decimal locale tests
// the readers and writers as a German desktop runs them.
#include "CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    if (!RequestedLocaleInEffect())
        return EXIT_FAILURE;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
