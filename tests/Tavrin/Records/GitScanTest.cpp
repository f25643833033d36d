#include "Tavrin/Records/GitScan.h"
#include "Tavrin/Records/GitFacts.h"
#include "common/ToolLocator.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QScopeGuard>
#include <QtTest>

using namespace tavrin;

namespace {

const char* const toolPathVariable = "TAVRIN_TOOL_PATH";

// A `git` in `folder` that runs the real one and appends a line to `log` as each command starts
// ("+ arguments") and once it has ended ("- arguments"): the log keeps the order in which the
// commands began and ended.
void writeLoggingGit(const QString& folder, const QString& log)
{
    const std::optional<QString> realGit = ToolLocator::find(QStringLiteral("git"));
    QVERIFY(realGit);
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "printf '+ %s\\n' \"$*\" >> '%1'\n"
                                          "'%2' \"$@\"\n"
                                          "status=$?\n"
                                          "printf -- '- %s\\n' \"$*\" >> '%1'\n"
                                          "exit $status\n")
                               .arg(log, *realGit);
    const QString path = folder + QStringLiteral("/git");
    test::writeFile(path, script.toUtf8());
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

bool isFingerprintQuestion(const QString& command)
{
    return command.endsWith(QLatin1String(" rev-parse --short HEAD"))
        || (command.contains(QLatin1String(" log ")) && command.endsWith(QLatin1String(" -1 --format=%ct")));
}

// The git launcher's own reading of the configuration, which goes before a question in its job:
// the filter drivers, and the first time a git is met, where its system file lies.
bool isDriverListing(const QString& command)
{
    return command.contains(QLatin1String(" config -z --name-only --get-regexp "))
        || command.endsWith(QLatin1String(" -C / config --system --edit"));
}

} // namespace

class GitScanTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The pair holds what the facts and the fingerprint give when taken one after the other.
    void theFactsAndTheFingerprintOfTheFolder()
    {
        test::GitRepo repo;
        repo.commit(QStringLiteral(".gitignore"), ".env\n", QStringLiteral("Ignore secrets"));
        repo.commit(QStringLiteral("a.txt"), "a", QStringLiteral("Second"), QStringLiteral("2024-02-01T10:00:00Z"));
        test::writeFile(repo.file(QStringLiteral(".env")), "KEY=1\n");
        const GitScan scan = GitScan::of(repo.path());
        QVERIFY(scan.summary.isRepo);
        QCOMPARE(scan.summary.totalCommits, std::optional<qint64>(2));
        QCOMPARE(scan.summary, GitFacts::analyzeGit(repo.path()));
        QCOMPARE(
            scan.fingerprint.head,
            std::optional(QString::fromUtf8(
                repo.git({QStringLiteral("rev-parse"), QStringLiteral("--short"), QStringLiteral("HEAD")}).trimmed())));
        QCOMPARE(scan.fingerprint.lastCommit, std::optional<double>(1706781600)); // 2024-02-01T10:00:00Z
        QCOMPARE(scan.fingerprint, Fingerprint::of(repo.path()));

        QTemporaryDir plain;
        test::writeFile(plain.filePath(QStringLiteral("notes.txt")), "x");
        const GitScan outside = GitScan::of(plain.path());
        QVERIFY(!outside.summary.isRepo);
        QVERIFY(outside.fingerprint.mtime && !outside.fingerprint.head && !outside.fingerprint.lastCommit);
        QCOMPARE(outside.fingerprint, Fingerprint::of(plain.path()));
    }

    // The fingerprint's git questions go beside the repository test, and so does the launcher's
    // listing of the submodules the status enters (read ahead): all four have ended before any
    // other question starts, so no more git commands run at once than those questions side by
    // side (eight).
    void theFingerprintGoesWithTheRepositoryTest()
    {
        test::GitRepo repo;
        repo.commit(QStringLiteral("a.txt"), "a", QStringLiteral("First"));
        QTemporaryDir tools;
        const QString log = tools.filePath(QStringLiteral("calls"));
        writeLoggingGit(tools.path(), log);
        const bool hadToolPath = qEnvironmentVariableIsSet(toolPathVariable);
        const QByteArray previousToolPath = qgetenv(toolPathVariable);
        const auto restore = qScopeGuard([&] {
            if (hadToolPath)
                qputenv(toolPathVariable, previousToolPath);
            else
                qunsetenv(toolPathVariable);
        });
        qputenv(toolPathVariable, tools.path().toUtf8());

        const GitScan scan = GitScan::of(repo.path());
        QVERIFY(scan.summary.isRepo && scan.fingerprint.head && scan.fingerprint.lastCommit);
        const QStringList lines = QString::fromUtf8(test::readFile(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList early; // started before the first other question
        qsizetype firstQuestion = -1;
        qsizetype lastEarlyEnd = -1;
        int running = 0;
        int most = 0;
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const bool starts = lines[index].startsWith(QLatin1Char('+'));
            const QString command = lines[index].mid(2);
            if (isDriverListing(command))
                continue;
            running += starts ? 1 : -1;
            most = std::max(most, running);
            const bool isEarly = command.endsWith(QLatin1String(" rev-parse --git-dir"))
                || command.endsWith(QLatin1String(" ls-files --stage -- :/")) || isFingerprintQuestion(command);
            if (isEarly && starts)
                early << command;
            else if (isEarly)
                lastEarlyEnd = index;
            else if (starts && firstQuestion < 0)
                firstQuestion = index;
        }
        QCOMPARE(running, 0);
        QCOMPARE(early.size(), 4);
        QVERIFY2(firstQuestion > lastEarlyEnd, qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY2(most <= 8, qPrintable(lines.join(QLatin1Char('\n'))));
    }
};

TAVRIN_TEST(GitScanTest)
#include "GitScanTest.moc"
