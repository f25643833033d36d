#pragma once

// A turn at something the whole machine has once, such as a fixed port, held for as long as
// this lives. ctest's resource locks order the tests of one run; two runs on one machine (two
// checkouts' suites at once) take turns here, through an exclusive flock on a file in /tmp.
// Waits without end: the suite's time-out bounds the test.

#include <QString>

namespace tavrin::test {

class MachineWideTurn final {
public:
    // `name` is the thing's name, a word such as "loopback-port-443".
    explicit MachineWideTurn(const QString& name);
    ~MachineWideTurn();
    MachineWideTurn(const MachineWideTurn&) = delete;
    MachineWideTurn& operator=(const MachineWideTurn&) = delete;

    // False when the lock file could not be opened or locked: the turn is not held.
    bool held() const { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};

} // namespace tavrin::test
