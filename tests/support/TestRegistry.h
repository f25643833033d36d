#pragma once

#include "tests/support/EventWaits.h"
#include "tests/support/StdMetaTypes.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace tavrin::test {

// Every test class registers itself with TAVRIN_TEST(Class) at namespace scope;
// the shared main runs one class (named on the command line) or all of them.
struct TestEntry {
    const char* name;
    std::function<std::unique_ptr<QObject>()> make;
};

std::vector<TestEntry>& registry();

struct Registrar {
    Registrar(const char* name, std::function<std::unique_ptr<QObject>()> make);
};

} // namespace tavrin::test

// Must start a line of its own: the build reads these lines to register one CTest entry per class.
#define TAVRIN_TEST(Class)                                                                                             \
    static const ::tavrin::test::Registrar tavrinRegistrar##Class(#Class,                                              \
                                                                  [] { return std::unique_ptr<QObject>(new Class); });
