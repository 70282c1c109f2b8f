// A class named from the global namespace or in parentheses is still a switch on kinds.
int rowsOf(std::uint8_t kind)
{
    switch (kind) {
    case ::Swell::KindTag:
        return 2;
    case (Interrupcion::KindTag):
        return 1;
    default:
        return 0;
    }
}
