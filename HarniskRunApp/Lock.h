#pragma once

// One value guarded for use from any thread: every read and change goes through withLock(),
// whose bodies on one lock never overlap. A body must not call withLock() on the same lock.

#include <mutex>
#include <utility>

namespace tavrin::runapp {

template <typename T>
class Lock final {
public:
    explicit Lock(T value = {}) : m_value(std::move(value)) {}
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // Runs `body` with the value and hands back its result; an exception passes through, and
    // the changes the body made before it stay.
    template <typename Body>
    auto withLock(Body&& body)
    {
        const std::lock_guard lock(m_mutex);
        return std::forward<Body>(body)(m_value);
    }

private:
    std::mutex m_mutex;
    T m_value;
};

} // namespace tavrin::runapp
