#pragma once

// Every way an idea-service call can fail, as one error: the HTTP status (200 for a refusal
// inside an answered tool call, 0 when no usable answer came), the service's or the client's
// code, and the message the user reads unchanged.

#include <QString>

#include <stdexcept>

namespace tavrin {

class MirevoFailure final : public std::runtime_error {
public:
    MirevoFailure(int status, QString code, QString message);

    int status() const { return m_status; }
    const QString& code() const { return m_code; }
    const QString& message() const { return m_message; }

    static MirevoFailure unexpectedAnswer();
    static MirevoFailure unreachable();

    bool operator==(const MirevoFailure& other) const
    {
        return m_status == other.m_status && m_code == other.m_code && m_message == other.m_message;
    }

private:
    int m_status;
    QString m_code;
    QString m_message;
};

} // namespace tavrin
