#pragma once

// Temporary git repositories with fixed commit dates for the record and git tests.

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tavrin::test {

class GitRepoFixture {
public:
    // A repository on branch "main" in a fresh folder.
    GitRepoFixture() { git({"init", "-q", "-b", "main"}); }

    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return QDir(m_dir.path()).filePath(relative); }

    QByteArray git(const QStringList& arguments, const QString& date = QStringLiteral("2024-01-15T12:00:00Z")) const
    {
        return run(QStringLiteral("git"), arguments, m_dir.path(),
                   {QStringLiteral("GIT_AUTHOR_DATE=") + date, QStringLiteral("GIT_COMMITTER_DATE=") + date});
    }

    void commit(const QString& relative, const QByteArray& content, const QString& subject,
                const QString& date = QStringLiteral("2024-01-15T12:00:00Z")) const
    {
        writeFile(file(relative), content);
        git({"add", relative}, date);
        git({"commit", "-q", "-m", subject}, date);
    }

    // A bare repository beside this one, added as "origin" and pushed to.
    void pushToBareOrigin()
    {
        run(QStringLiteral("git"), {"init", "-q", "--bare", m_origin.path()});
        git({"remote", "add", "origin", m_origin.path()});
        git({"push", "-q", "origin", "main"});
    }
    QString originPath() const { return m_origin.path(); }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_origin;
};

} // namespace tavrin::test
