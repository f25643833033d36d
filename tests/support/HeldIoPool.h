#pragma once

// Holds the I/O pool for a test: while held, no job given to the pool starts, so the test sees
// what a caller does before its pool job has run. release() (or the end of the hold) lets the
// waiting jobs start.

#include "tests/support/JobGate.h"

#include <memory>

namespace tavrin::test {

class HeldIoPool final {
public:
    // Returns once the pool is held: after the jobs running now have ended.
    HeldIoPool();
    ~HeldIoPool();
    HeldIoPool(const HeldIoPool&) = delete;
    HeldIoPool& operator=(const HeldIoPool&) = delete;

    void release();

private:
    std::shared_ptr<JobGate> m_gate = std::make_shared<JobGate>();
    int m_maxThreads = 0;
    bool m_held = false;
};

} // namespace tavrin::test
