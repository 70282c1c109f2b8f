#include "sheet/Columns.h"

// A number however it is written: with a suffix, in octal or binary, cast in braces or as in C.
void columns(const MedidaWindow& records, const BuilderContext& context)
{
    context.holdsKind(51u);
    context.holdsKind(std::uint8_t { 0x33 });
    ExtraerCanal(records, (unsigned char)063, 2);
    ExtraerCanal(records, 0b110011, 2);
}
