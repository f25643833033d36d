#pragma once

// Failures of the project record store. Descriptions are shown and logged unchanged.

#include <QString>

#include <stdexcept>

namespace tavrin {

class ScanError final : public std::runtime_error {
public:
    enum class Kind { WibbeltWriteFailed, GitNotAvailable };

    // "Failed to write .wibbelt: " and the underlying error's own description.
    static ScanError wibbeltWriteFailed(const QString& underlying)
    {
        return ScanError(Kind::WibbeltWriteFailed, QStringLiteral("Failed to write .wibbelt: ") + underlying);
    }
    static ScanError gitNotAvailable()
    {
        return ScanError(Kind::GitNotAvailable, QStringLiteral("Git is not available on this system"));
    }

    Kind kind() const { return m_kind; }

private:
    ScanError(Kind kind, const QString& description) : std::runtime_error(description.toStdString()), m_kind(kind) {}

    Kind m_kind;
};

// A record file that exists but cannot be read from the disk; the file stays as it is.
class RecordReadError final : public std::runtime_error {
public:
    explicit RecordReadError(const QString& description) : std::runtime_error(description.toStdString()) {}
};

} // namespace tavrin
