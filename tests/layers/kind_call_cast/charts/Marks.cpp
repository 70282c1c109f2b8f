// Asks about 51, then about 87 only if the first answer is false.
bool marked(const BuilderContext& context)
{
    return context.holdsKind(std::uint8_t(51)) || context.holdsKind(static_cast<std::uint8_t>(87));
}
