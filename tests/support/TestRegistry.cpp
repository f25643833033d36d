/*
 * Holds the test classes in a function-local static, so registrars can fill it in any
 * initialisation order.
 */
#include "tests/support/TestRegistry.h"

namespace tavrin::test {

std::vector<TestEntry>& registry()
{
    static std::vector<TestEntry> entries;
    return entries;
}

Registrar::Registrar(const char* name, std::function<std::unique_ptr<QObject>()> make)
{
    registry().push_back({name, std::move(make)});
}

} // namespace tavrin::test
