#pragma once

// Failures of the project record store. Descriptions are shown and logged unchanged.

#include <QString>

#include <stdexcept>

namespace tavrin {

class ScanError final : public std::runtime_error {
public:
    enum class Kind { WibbeltWriteFailed, GitNotAvailable, GitCouldNotRun };

    // "Failed to write FILE: REASON". The file and the reason stay apart for the status line,
    // which names the file the user has to mend.
    static ScanError wibbeltWriteFailed(const QString& filePath, const QString& reason)
    {
        return ScanError(Kind::WibbeltWriteFailed,
                         QStringLiteral("Failed to write ") + filePath + QStringLiteral(": ") + reason, filePath,
                         reason);
    }
    static ScanError gitNotAvailable()
    {
        const QString description = QStringLiteral("Git is not available on this system");
        return ScanError(Kind::GitNotAvailable, description, {}, description);
    }

    // "git could not run in FOLDER (WHY)": the scan ends with it, and writes nothing.
    static ScanError gitCouldNotRun(const QString& description)
    {
        return ScanError(Kind::GitCouldNotRun, description, {}, description);
    }

    Kind kind() const { return m_kind; }
    // The record file a failed write was for; empty for other kinds.
    const QString& filePath() const { return m_filePath; }
    const QString& reason() const { return m_reason; }

private:
    ScanError(Kind kind, const QString& description, QString filePath, QString reason)
        : std::runtime_error(description.toStdString()),
          m_kind(kind),
          m_filePath(std::move(filePath)),
          m_reason(std::move(reason))
    {
    }

    Kind m_kind;
    QString m_filePath;
    QString m_reason;
};

// A record file that exists but cannot be read from the disk; the file stays as it is.
class RecordReadError final : public std::runtime_error {
public:
    explicit RecordReadError(const QString& description) : std::runtime_error(description.toStdString()) {}
};

} // namespace tavrin
