#pragma once

// Failures of an Agent Client Protocol agent, with texts shown to the user.

#include <QString>

#include <stdexcept>

namespace tavrin {

class ACPError : public std::runtime_error {
public:
    enum class Kind { launchFailed, authRequired, rpc, timeout, agentDied };

    static ACPError launchFailed(const QString& reason);
    static ACPError authRequired(const QString& hint);
    static ACPError rpc(const QString& detail);
    static ACPError timeout();
    static ACPError agentDied();

    Kind kind() const { return m_kind; }
    // The carried text (empty for timeout and agentDied).
    const QString& payload() const { return m_payload; }
    QString description() const { return QString::fromStdString(what()); }

private:
    ACPError(Kind kind, const QString& payload, const QString& description);

    Kind m_kind;
    QString m_payload;
};

} // namespace tavrin
