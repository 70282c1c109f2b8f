// A helper of another file with the name of one that takes a kind.
void choose(SelectorPlan& plan)
{
    const auto series = [&plan](int item, bool enabled) { plan.series = { item, enabled }; };
    series(2, true);
}
