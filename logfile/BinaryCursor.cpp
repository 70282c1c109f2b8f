/*
 * Gives every failed check of the cursor one shared exception text.
 */
#include "logfile/BinaryCursor.h"

#include "logfile/WzdTexts.h"

namespace logfile {

void BinaryCursor::fail()
{
    throw CorruptFileError(wzd::kCantReadFile);
}

} // namespace logfile
