#pragma once

// Where the running kit of one kit context is found: filled by the start that made it, emptied
// when it detaches; read from any thread.

#include <memory>
#include <mutex>

namespace tavrin::quillon {

class QuillonKit;

class KitSlot final {
public:
    std::shared_ptr<QuillonKit> get() const
    {
        std::lock_guard lock(m_mutex);
        return m_kit;
    }
    void set(std::shared_ptr<QuillonKit> kit)
    {
        std::lock_guard lock(m_mutex);
        m_kit = std::move(kit);
    }
    // Empties the slot when it holds `kit`: a later kit stays.
    void clearIf(const QuillonKit* kit)
    {
        std::lock_guard lock(m_mutex);
        if (m_kit.get() == kit)
            m_kit.reset();
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<QuillonKit> m_kit;
};

} // namespace tavrin::quillon
