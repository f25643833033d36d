#pragma once

// Numbers added on the kit's thread (the order in which calls ended, the statuses they failed with)
// and read by the test's thread while those calls may still run.

#include <mutex>
#include <vector>

namespace tavrin::quillon::kittest {

class SharedNumbers {
public:
    void add(int number)
    {
        std::lock_guard lock(m_mutex);
        m_numbers.push_back(number);
    }
    std::vector<int> numbers() const
    {
        std::lock_guard lock(m_mutex);
        return m_numbers;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_numbers;
};

} // namespace tavrin::quillon::kittest
