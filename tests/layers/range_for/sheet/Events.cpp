// Stops at the first of three kind numbers that has a record; false if none has.
bool anyEvent(const qz::vector& records)
{
    for (std::uint8_t kind : { 68, 80, 73 })
        if (records.CountOfKind(kind) > 0)
            return true;
    return false;
}
