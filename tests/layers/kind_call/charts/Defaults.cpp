// Asks the context about kind 51, written as a plain number in a member call.
bool choose(const BuilderContext& context)
{
    return context.holdsKind(51);
}
