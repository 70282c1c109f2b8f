// A decoder's own record types, named by its enumerators and compared with its type word.
enum RecordType : std::uint8_t { MainStamp = 1, Harmonics = 9 };

bool stamped(std::uint8_t type)
{
    switch (type) {
    case MainStamp:
        return true;
    default:
        return type != Harmonics;
    }
}
