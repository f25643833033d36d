#pragma once

// Real git repositories for tests: created in a folder of the test's choosing or in a fresh
// temporary one, with commits at fixed dates unless the test asks for the current time.
// Every git command that fails fails the test.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tavrin::test {

class GitRepo final {
public:
    // The commit date of every commit unless a test names another.
    static QString defaultDate() { return QStringLiteral("2024-01-15T12:00:00Z"); }

    // `git init -b main` in a fresh temporary folder, removed with the object.
    GitRepo();
    // `git init -b main` in `folder` (created when missing); the folder is left in place.
    explicit GitRepo(const QString& folder);
    // The repository that already exists in `folder`.
    static GitRepo existing(const QString& folder);

    const QString& path() const { return m_path; }
    QString file(const QString& relative) const;

    // Runs git in the repository with author and committer dated `date` (empty: now, on this
    // program's clock).
    QByteArray git(const QStringList& arguments, const QString& date = defaultDate()) const;
    // Writes `relative`, stages it and commits it.
    void commit(const QString& relative, const QByteArray& content, const QString& subject,
                const QString& date = defaultDate()) const;
    // A linked worktree at `path` on a new branch.
    void addWorktree(const QString& path, const QString& branch) const;
    // A bare repository beside this one, added as "origin" and pushed to; returns its path.
    QString pushToBareOrigin();
    QString originPath() const;

private:
    struct Existing {};
    GitRepo(const QString& folder, Existing);

    std::unique_ptr<QTemporaryDir> m_temporary;
    std::unique_ptr<QTemporaryDir> m_origin;
    QString m_path;
};

} // namespace tavrin::test
