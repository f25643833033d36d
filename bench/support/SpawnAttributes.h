#pragma once

// The posix_spawn attributes of a process a benchmark starts: no signal blocked (the benchmark
// blocks the ending signals in all its threads, bench/support/EarlyEnd.h), the ending signals at
// their defaults, and a group of its own, or a session of its own for one that must outlive the
// benchmark's groups.

#include <spawn.h>

namespace tavrin::bench {

class SpawnAttributes final {
public:
    enum class Leads { group, session };

    explicit SpawnAttributes(Leads leads);
    ~SpawnAttributes();
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

} // namespace tavrin::bench
