#pragma once

// A write refused because what guards it failed: the lock that keeps two writers apart could
// not be taken, or the copy of an unreadable file could not be kept before replacing it.
// Nothing is written in either case; what() says which file and why.

#include <QString>

#include <stdexcept>

namespace tavrin {

class GuardedWriteError final : public std::runtime_error {
public:
    enum class Kind { lockFailed, copyAsideFailed };

    static GuardedWriteError lockFailed(const QString& path, const QString& reason)
    {
        return GuardedWriteError(Kind::lockFailed, QStringLiteral("Could not lock %1: %2").arg(path, reason));
    }
    // The lock could be opened, but another holder kept it past the wait.
    static GuardedWriteError lockHeld(const QString& path)
    {
        GuardedWriteError error = lockFailed(path, QStringLiteral("another program keeps it locked"));
        error.m_held = true;
        return error;
    }
    static GuardedWriteError copyAsideFailed(const QString& path, const QString& reason)
    {
        return GuardedWriteError(
            Kind::copyAsideFailed,
            QStringLiteral("Not replacing %1: no copy of it could be kept (%2)").arg(path, reason));
    }

    Kind kind() const { return m_kind; }
    // A lock another holder kept (lockHeld): taking it later may succeed.
    bool held() const { return m_held; }

private:
    GuardedWriteError(Kind kind, const QString& description)
        : std::runtime_error(description.toStdString()), m_kind(kind)
    {
    }

    Kind m_kind;
    bool m_held = false;
};

} // namespace tavrin
