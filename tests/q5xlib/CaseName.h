#pragma once

#include <ostream>

namespace q5x::test {

// Table cases print as their name, which keeps the discovered test names stable; a test
// file brings this in with `using test::PrintTo;` beside its case structures.
template<class Case>
requires requires(const Case& c)
{
    *static_cast<std::ostream*>(nullptr) << c.name;
}
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace q5x::test
