#pragma once

// The library's own access to a project's record file `.wibbelt`: reading the raw object and
// the sharpening loop, and rewriting the loop in place while every other member stays as it was.

#include "portfolio-library/Rorarodor.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace tavrin {

namespace wibbeltfile {
enum class FailureKind { missing, unreadable, gitBusy, unreadableRorarodor, link };
}

class WibbeltFile {
public:
    // A refusal of the record access; what() is the text shown to the agent.
    class Failure final : public std::runtime_error {
    public:
        using Kind = wibbeltfile::FailureKind;
        Failure(Kind kind, QString path);
        Kind kind() const { return m_kind; }
        const QString& path() const { return m_path; }
        bool operator==(const Failure& other) const { return m_kind == other.m_kind && m_path == other.m_path; }

    private:
        Kind m_kind;
        QString m_path;
    };

    // A platform failure (file vanished, disk full, no permission) passed on with its text.
    class FileError final : public std::runtime_error {
    public:
        explicit FileError(const QString& message) : std::runtime_error(message.toStdString()) {}
    };

    // <project>/.wibbelt; the project path is used unchanged.
    static QString url(const QString& project);
    // What every reader of the record (this library's and the application's) takes of it: it lies
    // in the project's folder, which a cloned repository fills. The program writes a record of a
    // few kilobytes, one with a long loop history some hundred; a parse costs with the bytes and
    // with the parts (members and elements), each bounded far above that.
    static constexpr qint64 recordCap = qint64(4) << 20;
    static constexpr qsizetype recordParts = 100'000;
    // The record's object, parsed only within recordParts; throws json::DecodeError.
    static QJsonObject parseRecord(const QByteArray& bytes);
    // Throws Failure (missing, unreadable, link).
    static QJsonObject readObject(const QString& project);
    // The stored loop, or absent when the record or its loop cannot be read.
    static std::optional<Rorarodor> readRorarodor(const QString& project);
    // The loop stored in a record object; absent when missing or not decodable.
    static std::optional<Rorarodor> decodeRorarodor(const QJsonObject& record);
    // The project's git folder, following a `.git` file's "gitdir:" line.
    static QString resolvedGitDir(const QString& project);
    // A rebase, merge, cherry-pick or revert is in progress, or the index is locked.
    static bool gitBusy(const QString& project);
    // The starting object of a record created for a repository without one.
    static QJsonObject skeleton(const QString& project);
    // Read-modify-write of the loop under the project lock; returns the loop as written.
    // Throws Failure, or FileError when the file cannot be read back or written.
    static Rorarodor updateRorarodor(const QString& project, bool create,
                                     const std::function<void(Rorarodor&)>& change);
};

} // namespace tavrin
