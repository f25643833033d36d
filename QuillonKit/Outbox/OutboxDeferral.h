#pragma once

// Thrown by a send to say that the row is fine but cannot go now: no testing session to tie it
// to yet, or the token was not accepted (the drain then stops so that the caller can renew it).
// Its text is the case name.

#include <stdexcept>

namespace tavrin::quillon {

class OutboxDeferral final : public std::runtime_error {
public:
    enum class Reason { noSession, unauthorized };

    explicit OutboxDeferral(Reason reason)
        : std::runtime_error(reason == Reason::noSession ? "noSession" : "unauthorized"), m_reason(reason)
    {
    }
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

} // namespace tavrin::quillon
