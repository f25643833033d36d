#pragma once

// Failures of an Agent Client Protocol agent; what() is the text shown to the user.

#include <QString>

#include <stdexcept>

namespace tavrin {

class ACPError final : public std::runtime_error {
public:
    enum class Kind { launchFailed, authRequired, rpc, timeout, agentDied };

    static ACPError launchFailed(const QString& reason);
    static ACPError authRequired(const QString& hint);
    static ACPError rpc(const QString& detail);
    static ACPError timeout();
    static ACPError agentDied();

    Kind kind() const { return m_kind; }

private:
    ACPError(Kind kind, const QString& text);

    Kind m_kind;
};

} // namespace tavrin
