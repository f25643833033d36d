#include "common/GitRequest.h"
#include "common/BoundedRead.h"
#include "common/FilterDriverCache.h"
#include "common/GitConfigFiles.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/Sha256.h"
#include "common/ToolLocator.h"
#include "tests/support/HostileRepos.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <initializer_list>
#include <latch>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tavrin;

namespace {

const QString git = QStringLiteral("/usr/bin/git");
const QString folder = QStringLiteral("/home/u/project");

// The value the last GIT_CONFIG_KEY_n naming `key` gives it (git takes the last), or nothing.
std::optional<QString> setting(const ProcessRequest& request, const QString& key)
{
    std::optional<QString> value;
    const int count = request.setEnvironment.value(QStringLiteral("GIT_CONFIG_COUNT")).toInt();
    for (int i = 0; i < count; ++i)
        if (request.setEnvironment.value(QStringLiteral("GIT_CONFIG_KEY_%1").arg(i)) == key)
            value = request.setEnvironment.value(QStringLiteral("GIT_CONFIG_VALUE_%1").arg(i));
    return value;
}

QByteArray nulSeparated(const QList<QByteArray>& keys)
{
    QByteArray listing;
    for (const QByteArray& key : keys)
        listing += key + '\0';
    return listing;
}

QByteArray indexOf(const QString& repository)
{
    QFile index(repository + QStringLiteral("/.git/index"));
    return index.open(QIODevice::ReadOnly) ? index.readAll() : QByteArray();
}

// A repository at root/repo whose a.txt goes through the driver "planted", which git finds nowhere
// yet; every configuration file git reads lies in root. The driver, once defined, leaves a marker.
class LaterDriver final {
public:
    LaterDriver()
        : m_home("HOME", path(QStringLiteral("home")).toUtf8()),
          m_xdg("XDG_CONFIG_HOME", path(QStringLiteral("xdg")).toUtf8()),
          m_system("GIT_CONFIG_SYSTEM", path(QStringLiteral("system.cfg")).toUtf8()),
          m_systemRead("GIT_CONFIG_NOSYSTEM", "0")
    {
        QDir().mkpath(path(QStringLiteral("home")));
        test::run(QStringLiteral("git"), {QStringLiteral("init"), QStringLiteral("-q"), repository()});
        test::writeFile(path(QStringLiteral("repo/a.txt")), "words\n");
        test::writeFile(path(QStringLiteral("repo/.gitattributes")), "a.txt filter=planted\n");
    }

    QString path(const QString& relative) const { return m_root.path() + u'/' + relative; }
    QString repository() const { return path(QStringLiteral("repo")); }
    bool ran() const { return QFile::exists(path(QStringLiteral("marker"))); }

    void append(const QString& relative, const QByteArray& text) const
    {
        QFile file(path(relative));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write(text) == text.size());
    }
    void defineDriver(const QString& relative) const
    {
        append(relative,
               "[filter \"planted\"]\n\tclean = touch '" + path(QStringLiteral("marker")).toUtf8() + "'; cat\n");
    }

    // git hashes a.txt as its attributes say, in the repository or `in`: through the driver, if it
    // stood on.
    void hash(FilterDriverCache& drivers, const QString& in = {}) const
    {
        const ProcessResult result = ProcessRunner::run(GitRequest::make(
            in.isEmpty() ? repository() : in,
            {QStringLiteral("hash-object"), QStringLiteral("--"), QStringLiteral("a.txt")}, {}, drivers));
        QVERIFY2(result.succeeded(), qPrintable(result.errorOutput));
    }

    // A linked worktree at root/wt holding a.txt and its attributes, as `git worktree add` makes it.
    QString addWorktree() const
    {
        const QStringList identity{QStringLiteral("-c"), QStringLiteral("user.name=t"), QStringLiteral("-c"),
                                   QStringLiteral("user.email=t@example.org")};
        test::run(QStringLiteral("git"),
                  {QStringLiteral("-C"), repository(), QStringLiteral("add"), QStringLiteral("a.txt"),
                   QStringLiteral(".gitattributes")});
        test::run(QStringLiteral("git"),
                  QStringList{QStringLiteral("-C"), repository()} + identity
                      + QStringList{QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"),
                                    QStringLiteral("first")});
        test::run(QStringLiteral("git"),
                  {QStringLiteral("-C"), repository(), QStringLiteral("worktree"), QStringLiteral("add"),
                   QStringLiteral("-q"), path(QStringLiteral("wt"))});
        return path(QStringLiteral("wt"));
    }

private:
    QTemporaryDir m_root;
    test::ScopedVariable m_home;
    test::ScopedVariable m_xdg;
    test::ScopedVariable m_system;
    test::ScopedVariable m_systemRead;
};

// A key of every file git reads but `ignored`, and blind to includes: what a cache that overlooks
// that file would keep the names by.
FilterDriverCache::Key keyIgnoring(const QString& ignored)
{
    return [ignored](const QString& git, const QString& folder) -> std::optional<QByteArray> {
        const auto files = GitConfigFiles::filesOf(folder, GitConfigFiles::systemConfigOf(git).value_or(QString()));
        if (!files)
            return std::nullopt;
        QByteArray all;
        for (const QString& file : *files) {
            QFile config(file);
            if (file != ignored && config.open(QIODevice::ReadOnly))
                all += file.toUtf8() + '\0' + config.readAll() + '\0';
        }
        return Sha256::hash(all);
    };
}

// A place a driver is defined in after a first run: the setting written into the repository's
// config before it, and the file the driver goes into.
struct Placement {
    const char* name;
    const char* setUp;
    const char* file;
};

const char* const worktreeConfigOn = "[core]\n\trepositoryformatversion = 1\n[extensions]\n\tworktreeConfig = true\n";

// Each placement with the launcher's key, and with a planted key that overlooks its file and is
// blind to includes.
void addPlacementRows(std::initializer_list<Placement> placements)
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("keyOverlooksIt");
    for (const Placement& placement : placements)
        for (const bool overlooked : {false, true})
            QTest::addRow("%s%s", placement.name, overlooked ? ", a key that overlooks it" : "")
                << QString::fromUtf8(placement.setUp) << QString::fromUtf8(placement.file) << overlooked;
}

} // namespace

class GitRequestTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every setting that keeps a program the repository names from running.
    void settings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("file-system monitor") << "core.fsmonitor"
                                             << "false";
        QTest::newRow("hooks") << "core.hooksPath"
                               << "/dev/null";
        QTest::newRow("signatures shown") << "log.showSignature"
                                          << "false";
        QTest::newRow("signature program") << "gpg.program"
                                           << "/dev/null";
        QTest::newRow("x509 program") << "gpg.x509.program"
                                      << "/dev/null";
        QTest::newRow("ssh signature program") << "gpg.ssh.program"
                                               << "/dev/null";
        QTest::newRow("credential helpers") << "credential.helper"
                                            << "";
        QTest::newRow("askpass") << "core.askPass"
                                 << "";
        QTest::newRow("submodule changes by their commits") << "diff.submodule"
                                                            << "short";
        QTest::newRow("no submodule summary") << "status.submoduleSummary"
                                              << "false";
    }
    void settings()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // A caller's own setting of the same key loses to the launcher's.
        const ProcessRequest request = GitRequest::guarded(git, folder, {QStringLiteral("status")}, {},
                                                           {{key, QStringLiteral("planted")}});
        QCOMPARE(setting(request, key), std::optional(value));
    }

    void environment_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("optional locks") << "GIT_OPTIONAL_LOCKS"
                                        << "0";
        QTest::newRow("terminal prompt") << "GIT_TERMINAL_PROMPT"
                                         << "0";
        QTest::newRow("editor") << "GIT_EDITOR"
                                << ":";
        QTest::newRow("sequence editor") << "GIT_SEQUENCE_EDITOR"
                                         << ":";
        QTest::newRow("no protocol") << "GIT_ALLOW_PROTOCOL"
                                     << "none";
    }
    void environment()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        const ProcessRequest request = GitRequest::guarded(git, folder, {QStringLiteral("log")}, {});
        QCOMPARE(request.setEnvironment.value(name, QStringLiteral("(unset)")), value);
    }

    // What the application's own environment could point git at is withheld.
    void withheld()
    {
        const ProcessRequest request = GitRequest::guarded(git, folder, {QStringLiteral("log")}, {});
        for (const char* name :
             {"GIT_DIR", "GIT_WORK_TREE", "GIT_INDEX_FILE", "GIT_CONFIG_PARAMETERS", "GIT_EXTERNAL_DIFF", "GIT_PAGER",
              "GIT_ASKPASS", "SSH_ASKPASS", "GIT_SSH", "GIT_SSH_COMMAND", "GIT_PROXY_COMMAND"})
            QVERIFY2(request.removeEnvironment.contains(QLatin1String(name)), name);
    }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("run");
        const QStringList head{"--no-pager", "-C", folder};
        const QStringList diffs{"--no-ext-diff", "--no-textconv"};
        QTest::newRow("status") << QStringList{"status", "--porcelain"} << head + QStringList{"status", "--porcelain"};
        QTest::newRow("log") << QStringList{"log", "-1", "--format=%ct"}
                             << head + QStringList{"log"} + diffs + QStringList{"-1", "--format=%ct"};
        QTest::newRow("diff") << QStringList{"diff", "--name-only", "main...HEAD"}
                              << head + QStringList{"diff"} + diffs + QStringList{"--name-only", "main...HEAD"};
        QTest::newRow("show") << QStringList{"show", "HEAD:a"}
                              << head + QStringList{"show"} + diffs + QStringList{"HEAD:a"};
        QTest::newRow("rev-parse") << QStringList{"rev-parse", "HEAD"} << head + QStringList{"rev-parse", "HEAD"};
        QTest::newRow("operand named like a subcommand")
            << QStringList{"ls-files", "--", "status"} << head + QStringList{"ls-files", "--", "status"};
    }
    void arguments()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, run);
        const ProcessRequest request = GitRequest::guarded(git, folder, given, {});
        QCOMPARE(request.program, git);
        QCOMPARE(request.arguments, run);
        QVERIFY(request.gated);
        QCOMPARE(request.timeout, std::optional<std::chrono::milliseconds>(GitRequest::timeout));
    }

    void driverNames_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QList<QByteArray>>("names");
        QTest::newRow("none") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("one driver, three keys")
            << nulSeparated({"filter.lfs.clean", "filter.lfs.smudge", "filter.lfs.process"})
            << QList<QByteArray>{"lfs"};
        QTest::newRow("dots and signs in a name")
            << nulSeparated({"filter.a.b.clean", "filter.a=b c.smudge"}) << QList<QByteArray>{"a.b", "a=b c"};
        QTest::newRow("no subsection") << nulSeparated({"filter.clean"}) << QList<QByteArray>{};
        QTest::newRow("a name that is not UTF-8, kept as its bytes") << QByteArray("filter.gr\xf6\xdf"
                                                                                   "e.clean\0",
                                                                                   17)
                                                                     << QList<QByteArray>{QByteArray("gr\xf6\xdf"
                                                                                                     "e")};
    }
    void driverNames()
    {
        QFETCH(QByteArray, listing);
        QFETCH(QList<QByteArray>, names);
        QCOMPARE(GitRequest::filterDriverNames(listing), names);
    }

    // A path of a listing back as its bytes, as git quotes it (core.quotePath=false).
    void unquotedPaths_data()
    {
        QTest::addColumn<QByteArray>("listed");
        QTest::addColumn<std::optional<QByteArray>>("path");
        QTest::newRow("plain") << QByteArray("lib/sub") << std::optional<QByteArray>("lib/sub");
        QTest::newRow("quote and backslash") << QByteArray("\"a\\\"b\\\\c\"") << std::optional<QByteArray>("a\"b\\c");
        QTest::newRow("line feed and tab") << QByteArray("\"a\\nb\\tc\"") << std::optional<QByteArray>("a\nb\tc");
        QTest::newRow("octal byte") << QByteArray("\"gr\\366\\337e\"")
                                    << std::optional<QByteArray>("gr\xf6\xdf"
                                                                 "e");
        QTest::newRow("unknown escape") << QByteArray("\"a\\qb\"") << std::optional<QByteArray>();
        QTest::newRow("escape at the end") << QByteArray("\"a\\\"") << std::optional<QByteArray>();
        QTest::newRow("no closing quote") << QByteArray("\"a") << std::optional<QByteArray>();
    }
    void unquotedPaths()
    {
        QFETCH(QByteArray, listed);
        QFETCH(std::optional<QByteArray>, path);
        QCOMPARE(GitRequest::unquotedPath(listed), path);
    }

    // Each named driver is switched off, exactly as named.
    void driversOff()
    {
        const ProcessRequest request = GitRequest::guarded(git, folder, {QStringLiteral("status")},
                                                           {QByteArray("a=b c"), QByteArray("lfs")});
        for (const QString& name : {QStringLiteral("a=b c"), QStringLiteral("lfs")}) {
            for (const char* command : {"clean", "smudge", "process"})
                QCOMPARE(setting(request, "filter." + name + "." + command), std::optional(QString()));
            QCOMPARE(setting(request, "filter." + name + ".required"), std::optional(QStringLiteral("false")));
        }
    }

    // Git run through the launcher in repositories that name a program for every key and hook
    // it has: none runs, and what git answers is still right.
    void nothingPlantedRuns_data()
    {
        QTest::addColumn<QString>("repository");
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QByteArray>("input"); // empty: none
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("answer"); // what the output holds
        QTest::addColumn<bool>("indexKept");
        // Whether git stays silent: it says so when it could not start a program it tried (the
        // unstartable signature programs a %G? asks for).
        QTest::addColumn<bool>("quiet");
        const QByteArray none;
        QTest::newRow("file-system monitor, status")
            << "planted" << QStringList{"status", "--porcelain"} << none << true << "" << true << true;
        QTest::newRow("signature shown, log") << "planted" << QStringList{"log", "-1", "--format=%s|%an"} << none
                                              << true << "Signed work|Planted Author" << true << true;
        QTest::newRow("signature asked, log") << "planted" << QStringList{"log", "-1", "--format=%G?%s"} << none << true
                                              << "Signed work" << true << false;
        QTest::newRow("x509 signature asked, log")
            << "planted" << QStringList{"log", "-1", "--format=%G?%s", "x509-signed"} << none << true << "x509 signed"
            << true << false;
        QTest::newRow("ssh signature asked, log")
            << "planted" << QStringList{"log", "-1", "--format=%G?%s", "ssh-signed"} << none << true << "ssh signed"
            << true << false;
        QTest::newRow("external diff and driver, diff")
            << "planted" << QStringList{"diff", "HEAD~1", "HEAD"} << none << true << "+planted, twice" << true << true;
        QTest::newRow("text conversion, log -p") << "planted" << QStringList{"log", "-p", "-1", "--format="} << none
                                                 << true << "+planted, twice" << true << true;
        QTest::newRow("text conversion, show") << "planted" << QStringList{"show", "--format=", "HEAD"} << none << true
                                               << "+planted, twice" << true << true;
        QTest::newRow("hooks, an index refresh")
            << "planted" << QStringList{"diff", "--stat"} << none << true << "" << false << true;
        QTest::newRow("editor, commit") << "planted" << QStringList{"commit", "--allow-empty"} << none << false << ""
                                        << false << true;
        QTest::newRow("sequence editor, rebase")
            << "planted" << QStringList{"rebase", "-i", "HEAD~1"} << none << true << "" << false << false;
        QTest::newRow("credential helper and askpass")
            << "planted" << QStringList{"credential", "fill"} << QByteArray("protocol=https\nhost=example.invalid\n\n")
            << false << "" << true << true;
        QTest::newRow("filters, status") << "filtered" << QStringList{"status", "--porcelain"} << none << true
                                         << " M notes.md" << true << true;
        QTest::newRow("committed hooks, an index refresh") << "filtered" << QStringList{"diff", "--", "notes.md"}
                                                           << none << true << "+notes, changed" << false << true;
        QTest::newRow("filters, add") << "filtered" << QStringList{"add", "--", "words.txt", "numbers.dat"} << none
                                      << true << "" << false << true;
        QTest::newRow("submodule's filter, status")
            << "with-submodule" << QStringList{"status", "--porcelain"} << none << true << "" << true << true;
        QTest::newRow("linked worktree's own filter, worktree remove")
            << "with-worktree" << QStringList{"worktree", "remove", "../with-worktree-copy"} << none << true << ""
            << true << true;
        QTest::newRow("lazy fetch over ssh")
            << "partial" << QStringList{"cat-file", "-p", "missing:missing.txt"} << none << false << "" << true << true;
    }
    void nothingPlantedRuns()
    {
        QFETCH(QString, repository);
        QFETCH(QStringList, given);
        QFETCH(QByteArray, input);
        QFETCH(bool, succeeds);
        QFETCH(QString, answer);
        QFETCH(bool, indexKept);
        QFETCH(bool, quiet);
        QTemporaryDir root;
        const test::HostileRepos repos(root.path(), root.path() + QStringLiteral("/markers"));
        const QString path = root.path() + u'/' + repository;
        const QByteArray index = indexOf(path);
        ProcessRequest request = GitRequest::make(path, given);
        if (!input.isEmpty())
            request.input = input;
        const ProcessResult result = ProcessRunner::run(request);
        QCOMPARE(repos.ran(), QStringList{});
        QVERIFY2(result.succeeded() == succeeds, qPrintable(result.errorOutput));
        if (succeeds && quiet)
            QCOMPARE(result.errorOutput, QString());
        if (answer.isEmpty() && succeeds)
            QCOMPARE(result.output.trimmed(), QString());
        else
            QVERIFY2(result.output.contains(answer), qPrintable(result.output));
        if (indexKept)
            QCOMPARE(indexOf(path), index);
    }

    // A driver defined after a first run, wherever git reads it from, is switched off on the next.
    // With names kept by a key that overlooks that file (or an include), the driver runs: each
    // placement holds only while the launcher's key reads its file.
    void laterDriver_data()
    {
        addPlacementRows({
            {"repository config", "", "repo/.git/config"},
            {"config.worktree", worktreeConfigOn, "repo/.git/config.worktree"},
            {"home config", "", "home/.gitconfig"},
            {"XDG config", "", "xdg/git/config"},
            {"system config", "", "system.cfg"},
            {"a file the repository config includes", "[include]\n\tpath = ../../included.cfg\n", "included.cfg"},
        });
    }
    void laterDriver()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, file);
        QFETCH(bool, keyOverlooksIt);
        const LaterDriver fixture;
        fixture.append(QStringLiteral("repo/.git/config"), setUp.toUtf8());
        FilterDriverCache drivers(keyOverlooksIt ? keyIgnoring(fixture.path(file)) : GitConfigFiles::keyOf);
        fixture.hash(drivers);
        fixture.defineDriver(file);
        fixture.hash(drivers);
        QCOMPARE(fixture.ran(), keyOverlooksIt);
    }

    // A linked worktree's configuration is kept: a second status there lists nothing again, and a
    // driver defined afterwards in the common config or the worktree's config.worktree is listed
    // by the next status and switched off. With names kept by a key that overlooks that file, the
    // driver runs.
    void linkedWorktreeDriversKept_data()
    {
        addPlacementRows({
            {"common config", "", "repo/.git/config"},
            {"config.worktree", worktreeConfigOn, "repo/.git/worktrees/wt/config.worktree"},
        });
    }
    void linkedWorktreeDriversKept()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, file);
        QFETCH(bool, keyOverlooksIt);
        const LaterDriver fixture;
        const QString worktree = fixture.addWorktree();
        fixture.append(QStringLiteral("repo/.git/config"), setUp.toUtf8());
        FilterDriverCache drivers(keyOverlooksIt ? keyIgnoring(fixture.path(file)) : GitConfigFiles::keyOf);
        const QStringList status{QStringLiteral("status"), QStringLiteral("--porcelain")};
        const auto listingsOfAStatus = [&] {
            const GitRequest::Starts before = GitRequest::starts();
            const ProcessResult result = ProcessRunner::run(GitRequest::make(worktree, status, {}, drivers));
            [&] { QVERIFY2(result.succeeded(), qPrintable(result.errorOutput)); }();
            const GitRequest::Starts after = GitRequest::starts();
            return (after.driverListings - before.driverListings)
                + (after.submoduleListings - before.submoduleListings);
        };
        QCOMPARE(listingsOfAStatus(), 2);
        QCOMPARE(listingsOfAStatus(), 0);
        fixture.defineDriver(file);
        QCOMPARE(listingsOfAStatus(), keyOverlooksIt ? 0 : 1);
        fixture.hash(drivers, worktree);
        QCOMPARE(fixture.ran(), keyOverlooksIt);
    }

    // GIT_CONFIG in the application's environment would make the listing read that file alone.
    void driverFoundDespiteGitConfigVariable()
    {
        const LaterDriver fixture;
        fixture.defineDriver(QStringLiteral("repo/.git/config"));
        test::writeFile(fixture.path(QStringLiteral("empty.cfg")), "");
        const test::ScopedVariable only("GIT_CONFIG", fixture.path(QStringLiteral("empty.cfg")).toUtf8());
        FilterDriverCache drivers(GitConfigFiles::keyOf);
        fixture.hash(drivers);
        QVERIFY(!fixture.ran());
    }

    // Uncommitted work inside a submodule counts as plain git counts it, and nothing a submodule's
    // own configuration names runs: the submodules' drivers are switched off too.
    void submoduleWorkCounts_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QString>("answer");
        QTest::newRow("status") << QStringList{"status", "--porcelain"}
                                << " M modified\n M moved\n M planted\n M untracked\n";
        QTest::newRow("diff of the worktree") << QStringList{"diff", "--name-only"} << "modified\nmoved\nplanted\n";
        QTest::newRow("long status") << QStringList{"status", "--untracked-files=no"} << "";
        QTest::newRow("diff of the worktree, a patch") << QStringList{"diff"} << "";
    }
    void submoduleWorkCounts()
    {
        QFETCH(QStringList, given);
        QFETCH(QString, answer);
        QTemporaryDir root;
        const test::HostileRepos repos(root.path(), root.path() + QStringLiteral("/markers"));
        const ProcessResult result = ProcessRunner::run(GitRequest::make(repos.withSubmodules(), given));
        QVERIFY2(result.succeeded(), qPrintable(result.errorOutput));
        if (!answer.isEmpty())
            QCOMPARE(result.output, answer);
        else // submodule changes shown by their commits, as git shows them by default
            QVERIFY2(result.output.contains("+Subproject commit ") || result.output.contains("moved (new commits"),
                     qPrintable(result.output));
        QCOMPARE(repos.ran(), QStringList{});
    }

    // A submodule's configuration, in the folder its .git file names, is kept as a repository's:
    // a second status of its parent lists no driver again, and one after a change to that
    // configuration lists it again, still running nothing.
    void submoduleDriversKept()
    {
        QTemporaryDir root;
        const test::HostileRepos repos(root.path(), root.path() + QStringLiteral("/markers"));
        const QString planted = repos.withSubmodules() + QStringLiteral("/planted");
        QVERIFY(QFileInfo(planted + QStringLiteral("/.git")).isFile());
        const QStringList status{QStringLiteral("status"), QStringLiteral("--porcelain")};
        const auto listingsOfAStatus = [&] {
            const qint64 before = GitRequest::starts().driverListings;
            const ProcessResult result = ProcessRunner::run(GitRequest::make(repos.withSubmodules(), status));
            [&] { QVERIFY2(result.succeeded(), qPrintable(result.errorOutput)); }();
            return GitRequest::starts().driverListings - before;
        };
        QCOMPARE(listingsOfAStatus(), 1 + test::HostileRepos::submoduleNames().size());
        QCOMPARE(listingsOfAStatus(), 0);
        QFile config(repos.withSubmodules() + QStringLiteral("/.git/modules/planted/config"));
        QVERIFY(config.open(QIODevice::Append));
        QVERIFY(config.write("[filter \"later\"]\n\tclean = cat\n") > 0);
        config.close();
        QCOMPARE(listingsOfAStatus(), 1);
        QCOMPARE(repos.ran(), QStringList{});
    }

    // A status in a folder below the repository's top enters every submodule of the work tree,
    // those beside the folder too: their drivers are switched off as well.
    void statusBelowTheTop()
    {
        QTemporaryDir root;
        const test::HostileRepos repos(root.path(), root.path() + QStringLiteral("/markers"));
        const QString below = repos.withSubmodules() + QStringLiteral("/docs");
        QDir().mkpath(below);
        const ProcessResult result = ProcessRunner::run(
            GitRequest::make(below, {QStringLiteral("status"), QStringLiteral("--porcelain")}));
        QVERIFY2(result.succeeded(), qPrintable(result.errorOutput));
        QVERIFY2(result.output.contains(QStringLiteral(" M planted\n")), qPrintable(result.output));
        QCOMPARE(repos.ran(), QStringList{});
    }

    // The gitlinks of an index are kept only while the index stays the same: a submodule added
    // after a first status is found on the next, its own driver switched off and its work counted.
    void submoduleAddedLaterCounts()
    {
        QTemporaryDir root;
        const QString top = root.path() + QStringLiteral("/top");
        const QString marker = root.path() + QStringLiteral("/marker");
        const auto git = [](const QString& folder, const QStringList& arguments) {
            test::run(QStringLiteral("git"),
                      QStringList{QStringLiteral("-c"), QStringLiteral("user.name=T"), QStringLiteral("-c"),
                                  QStringLiteral("user.email=t@example.invalid"), QStringLiteral("-C"), folder}
                          + arguments);
        };
        test::run(QStringLiteral("git"), {QStringLiteral("init"), QStringLiteral("-q"), top});
        test::writeFile(top + QStringLiteral("/a.md"), "a\n");
        git(top, {QStringLiteral("add"), QStringLiteral("-A")});
        git(top, {QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("top")});
        const auto status = [&] {
            const ProcessResult result = ProcessRunner::run(
                GitRequest::make(top, {QStringLiteral("status"), QStringLiteral("--porcelain")}));
            return result.output;
        };
        QCOMPARE(status(), QString());
        const QString sub = top + QStringLiteral("/sub");
        test::run(QStringLiteral("git"), {QStringLiteral("init"), QStringLiteral("-q"), sub});
        test::writeFile(sub + QStringLiteral("/.gitattributes"), "*.txt filter=inner\n");
        test::writeFile(sub + QStringLiteral("/inner.txt"), "inner\n");
        test::writeFile(sub + QStringLiteral("/notes.md"), "notes\n");
        git(sub, {QStringLiteral("add"), QStringLiteral("-A")});
        git(sub, {QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("sub")});
        git(top, {QStringLiteral("add"), QStringLiteral("sub")});
        git(sub,
            {QStringLiteral("config"), QStringLiteral("filter.inner.clean"),
             QStringLiteral("touch '%1'; cat").arg(marker)});
        test::stampFile(sub + QStringLiteral("/inner.txt"),
                        QDateTime(QDate(2025, 6, 1), QTime(8, 0), QTimeZone::utc()));
        test::writeFile(sub + QStringLiteral("/notes.md"), "notes, changed\n");
        QCOMPARE(status(), QStringLiteral("AM sub\n"));
        QVERIFY(!QFile::exists(marker));
    }

    // What a run reads first, read ahead, lets the run that follows start its git at once; a
    // driver defined in between is still listed and switched off.
    void readAheadServesTheNextRun_data()
    {
        QTest::addColumn<bool>("definedBetween");
        QTest::addColumn<qint64>("listings"); // of the run that follows
        QTest::newRow("nothing changed") << false << qint64(0);
        QTest::newRow("a driver defined in between") << true << qint64(1);
    }
    void readAheadServesTheNextRun()
    {
        QFETCH(bool, definedBetween);
        QFETCH(qint64, listings);
        const LaterDriver fixture;
        const QStringList status{QStringLiteral("status"), QStringLiteral("--porcelain")};
        if (!definedBetween)
            fixture.defineDriver(QStringLiteral("repo/.git/config"));
        GitRequest::readAhead(fixture.repository(), status);
        if (definedBetween)
            fixture.defineDriver(QStringLiteral("repo/.git/config"));
        const GitRequest::Starts before = GitRequest::starts();
        const ProcessResult result = ProcessRunner::run(GitRequest::make(fixture.repository(), status));
        const GitRequest::Starts after = GitRequest::starts();
        QVERIFY2(result.succeeded(), qPrintable(result.errorOutput));
        QCOMPARE(after.driverListings - before.driverListings, listings);
        QCOMPARE(after.submoduleListings - before.submoduleListings, 0);
        QCOMPARE(after.runs.value(QStringLiteral("status")) - before.runs.value(QStringLiteral("status")), 1);
        fixture.hash(FilterDriverCache::shared());
        QVERIFY(!fixture.ran());
    }

    // Gits that start at once on an empty cache (a scan's first questions) ask their git for its
    // system file once: the others wait for that probe and take its answer.
    void oneSystemProbeForCallersAtOnce()
    {
        const LaterDriver fixture; // a system file of its own, which no probe has named yet
        const QString git = ToolLocator::find(QStringLiteral("git")).value_or(QString());
        constexpr int callers = 6;
        std::latch start(callers);
        std::vector<QString> answers(callers);
        const qint64 before = GitRequest::starts().systemProbes;
        std::vector<std::thread> threads;
        for (int i = 0; i < callers; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                answers[size_t(i)] = GitConfigFiles::systemConfigOf(git).value_or(QStringLiteral("none"));
            });
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(GitRequest::starts().systemProbes - before, 1);
        for (const QString& answer : answers)
            QCOMPARE(answer, fixture.path(QStringLiteral("system.cfg")));
    }

    // Where nothing read could be kept (a folder that is no repository), nothing is read ahead:
    // the run would read it all again.
    void noReadAheadOutsideARepository()
    {
        QTemporaryDir root;
        const GitRequest::Starts before = GitRequest::starts();
        GitRequest::readAhead(root.path(), {QStringLiteral("status"), QStringLiteral("--porcelain")});
        const GitRequest::Starts after = GitRequest::starts();
        QCOMPARE(after.driverListings - before.driverListings, 0);
        QCOMPARE(after.submoduleListings - before.submoduleListings, 0);
    }

    // A driver whose name is not UTF-8 (a user's own, in the home configuration) is switched off
    // by its bytes: the run is made, and the driver still does not run.
    void driverNamedInOtherBytes()
    {
        const LaterDriver fixture;
        const QByteArray name("gr\xf6\xdf"
                              "e");
        test::writeFile(fixture.path(QStringLiteral("repo/.gitattributes")), "a.txt filter=" + name + "\n");
        fixture.append(QStringLiteral("home/.gitconfig"),
                       "[filter \"" + name + "\"]\n\tclean = touch '" + fixture.path(QStringLiteral("marker")).toUtf8()
                           + "'; cat\n\trequired = true\n");
        FilterDriverCache drivers(GitConfigFiles::keyOf);
        fixture.hash(drivers);
        QVERIFY(!fixture.ran());
    }

    // More drivers than the environment could carry four variables each (900 names of 1,000
    // characters: 3.6 MB) still let git start, each switched off.
    void manyLongDriverNames()
    {
        const LaterDriver fixture;
        QByteArray config;
        for (int i = 0; i < 900; ++i)
            config += "[filter \"" + QByteArray::number(i).rightJustified(1000, 'd') + "\"]\n\tclean = touch '"
                + fixture.path(QStringLiteral("marker")).toUtf8() + "'; cat\n";
        fixture.append(QStringLiteral("repo/.git/config"), config);
        test::writeFile(fixture.path(QStringLiteral("repo/.gitattributes")),
                        "a.txt filter=" + QByteArray::number(899).rightJustified(1000, 'd') + "\n");
        FilterDriverCache drivers(GitConfigFiles::keyOf);
        const ProcessRequest request = GitRequest::make(
            fixture.repository(), {QStringLiteral("hash-object"), QStringLiteral("--"), QStringLiteral("a.txt")}, {},
            drivers);
        qsizetype environment = 0;
        for (auto it = request.setEnvironment.cbegin(); it != request.setEnvironment.cend(); ++it)
            environment += it.key().size() + it.value().size() + 2;
        QVERIFY2(environment < 128 * 1024, qPrintable(QString::number(environment)));
        const ProcessResult result = ProcessRunner::run(request);
        QVERIFY2(result.succeeded(), qPrintable(result.errorOutput));
        QVERIFY(!fixture.ran());
    }

    // A listing past its cap ends git there, whatever the configuration's size: the memory the
    // run takes stays far below the listing's, and the run is not made. The sections come through
    // an include, which no look at the files before the listing follows.
    void endlessListingIsCut()
    {
        const LaterDriver fixture;
        fixture.append(QStringLiteral("repo/.git/config"), "[include]\n\tpath = sections.cfg\n");
        for (int chunk = 0; chunk < 100; ++chunk) {
            QByteArray sections;
            for (int i = 0; i < 4000; ++i)
                sections += "[filter \"f" + QByteArray::number(chunk * 4000 + i).rightJustified(140, '0')
                    + "\"]\n\tclean = x\n";
            fixture.append(QStringLiteral("repo/.git/sections.cfg"), sections);
        }
        rusage before{};
        QCOMPARE(getrusage(RUSAGE_SELF, &before), 0);
        FilterDriverCache drivers(GitConfigFiles::keyOf);
        try {
            GitRequest::make(fixture.repository(), {QStringLiteral("status")}, {}, drivers);
            QFAIL("a run was made");
        } catch (const LaunchError& error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith("git could not run in " + fixture.repository() + " ("),
                     error.what());
        }
        rusage after{};
        QCOMPARE(getrusage(RUSAGE_SELF, &after), 0);
        // The listing is some 60 MB; kept whole, as text as well, it took three times that.
        QVERIFY2(after.ru_maxrss - before.ru_maxrss < 20 * 1024,
                 qPrintable(QString::number(after.ru_maxrss - before.ru_maxrss)));
    }

    // A configuration file past the cap on settings, which git would parse whole before its
    // listing's first name, refuses the run at once, in words that name the file, whichever file
    // it is and also where another file keeps the names from being kept: no git is started.
    void configurationPastTheCapIsRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("other"); // a file holding an include; empty: none
        QTest::newRow("the repository's") << "repo/.git/config" << QString();
        QTest::newRow("the home one") << "home/.gitconfig" << QString();
        QTest::newRow("the repository's, an include at home") << "repo/.git/config"
                                                              << "home/.gitconfig";
    }
    void configurationPastTheCapIsRefused()
    {
        QFETCH(QString, file);
        QFETCH(QString, other);
        const LaterDriver fixture;
        if (!other.isEmpty())
            fixture.append(other, "[include]\n\tpath = more.cfg\n");
        fixture.append(file, "[core]\n");
        QFile config(fixture.path(file));
        QVERIFY(config.resize(files::cap::settings + 1)); // sparse: the disk keeps next to nothing
        FilterDriverCache drivers(GitConfigFiles::keyOf);
        const GitRequest::Starts before = GitRequest::starts();
        try {
            GitRequest::make(fixture.repository(), {QStringLiteral("status")}, {}, drivers);
            QFAIL("a run was made");
        } catch (const LaunchError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     "git could not run in " + fixture.repository() + " (its configuration file " + fixture.path(file)
                         + " is not read: it is larger than 4 MiB)");
        }
        QCOMPARE(GitRequest::starts().driverListings, before.driverListings);
        QCOMPARE(GitRequest::starts().runs, before.runs);
    }

    // A configuration file git would read that is not a regular file refuses the run at once, by
    // what stands there through the links git follows, in words that name it: a FIFO would hold
    // every run until the listing's timeout, a device feed git without end, and a socket or a
    // folder be skipped by git with a warning. Also where the run is made in a folder whose
    // repository cannot be told without git. No git is started.
    void configurationNotARegularFileIsRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind"); // fifo, socket, folder or zero (a link to /dev/zero)
        QTest::addColumn<QString>("in"); // the folder of the run
        QTest::addColumn<QString>("words");
        QTest::newRow("a FIFO as the repository's") << "repo/.git/config"
                                                    << "fifo"
                                                    << "repo"
                                                    << "it is a FIFO";
        QTest::newRow("a socket at home") << "home/.gitconfig"
                                          << "socket"
                                          << "repo"
                                          << "it is a socket";
        QTest::newRow("a folder as the XDG one") << "xdg/git/config"
                                                 << "folder"
                                                 << "repo"
                                                 << "it is a folder";
        QTest::newRow("a link to /dev/zero at home") << "home/.gitconfig"
                                                     << "zero"
                                                     << "repo"
                                                     << "it is a link to /dev/zero, a device";
        QTest::newRow("a FIFO at home, run below the repository") << "home/.gitconfig"
                                                                  << "fifo"
                                                                  << "repo/sub"
                                                                  << "it is a FIFO";
    }
    void configurationNotARegularFileIsRefused()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QString, in);
        QFETCH(QString, words);
        const LaterDriver fixture;
        QVERIFY(QDir().mkpath(fixture.path(QStringLiteral("repo/sub"))));
        const QString path = fixture.path(file);
        QFile::remove(path);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QByteArray name = QFile::encodeName(path);
        if (kind == u"fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == u"socket") {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(size_t(name.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(socket >= 0);
            const int bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            ::close(socket);
            QCOMPARE(bound, 0);
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkpath(path));
        } else {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        }
        FilterDriverCache drivers(GitConfigFiles::keyOf);
        const GitRequest::Starts before = GitRequest::starts();
        const QString run = fixture.path(in);
        try {
            GitRequest::make(run, {QStringLiteral("status")}, {}, drivers);
            QFAIL("a run was made");
        } catch (const LaunchError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     "git could not run in " + run + " (its configuration file " + path + " is not read: " + words
                         + ")");
        }
        QCOMPARE(GitRequest::starts().driverListings, before.driverListings);
        QCOMPARE(GitRequest::starts().runs, before.runs);
    }

    // A listing cut at its cap refuses the folder until a file of its configuration changes: a
    // later run refuses in the same words without a listing of its own, and one after a change
    // lists again.
    void refusedListingIsKept()
    {
        const LaterDriver fixture;
        test::HostileRepos::overfillDriverListing(fixture.repository());
        FilterDriverCache drivers(GitConfigFiles::keyOf);
        const auto refusal = [&]() -> QString {
            try {
                GitRequest::make(fixture.repository(), {QStringLiteral("status")}, {}, drivers);
                return QStringLiteral("a run was made");
            } catch (const LaunchError& error) {
                return QString::fromUtf8(error.what());
            }
        };
        const QString words = "git could not run in " + fixture.repository()
            + " (its configuration names more filter drivers than 1000000 bytes)";
        const qint64 before = GitRequest::starts().driverListings;
        QCOMPARE(refusal(), words);
        QCOMPARE(refusal(), words);
        QCOMPARE(GitRequest::starts().driverListings, before + 1);
        fixture.append(QStringLiteral("repo/.git/config"), "[core]\n\tbare = false\n");
        QCOMPARE(refusal(), words);
        QCOMPARE(GitRequest::starts().driverListings, before + 2);
    }

    // A variable of the application's own environment that would send git to another repository's
    // folders is withheld: the run still reads the repository it names.
    void repositoryVariablesWithheld_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("elsewhere"); // relative to the test's folder
        QTest::newRow("common folder") << QByteArray("GIT_COMMON_DIR") << "filtered/.git";
        QTest::newRow("object folder") << QByteArray("GIT_OBJECT_DIRECTORY") << "empty-objects";
    }
    void repositoryVariablesWithheld()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, elsewhere);
        QTemporaryDir root;
        const test::HostileRepos repos(root.path(), root.path() + QStringLiteral("/markers"));
        QDir().mkpath(root.path() + QStringLiteral("/empty-objects"));
        const test::ScopedVariable variable(name.constData(), (root.path() + u'/' + elsewhere).toUtf8());
        const ProcessResult result = ProcessRunner::run(GitRequest::make(
            repos.planted(), {QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%s")}));
        QVERIFY2(result.succeeded(), qPrintable(result.errorOutput));
        QCOMPARE(result.output.trimmed(), test::HostileRepos::plantedSubject());
    }

    // Git asks for no credentials on a terminal: run in one, as from a shell, the credential
    // question fails at once and no prompt is shown there (one that waits for an answer the
    // program never gives).
    void noPromptOnATerminal()
    {
        QTemporaryDir root;
        const test::HostileRepos repos(root.path(), root.path() + QStringLiteral("/markers"));
        ProcessRequest request = GitRequest::make(repos.planted(),
                                                  {QStringLiteral("credential"), QStringLiteral("fill")});
        QString command;
        for (QString word : QStringList{request.program} + request.arguments)
            command += QStringLiteral(" '") + word.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
        // script runs the command as the leader of a session on a terminal of its own.
        request.program = QStringLiteral("/usr/bin/script");
        request.arguments = {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")};
        request.input = QByteArray("protocol=https\nhost=example.invalid\n\n");
        request.timeout = std::chrono::seconds(60);
        const ProcessResult result = ProcessRunner::run(request);
        QVERIFY(!result.timedOut);
        // The prompt stands at the start of a line; git's own failure names it further on.
        QVERIFY2(!result.output.contains(QRegularExpression(QStringLiteral("(^|\\n)Username for"))),
                 qPrintable(result.output));
        QVERIFY2(result.output.contains(QStringLiteral("terminal prompts disabled")), qPrintable(result.output));
        QCOMPARE(repos.ran(), QStringList{});
    }

    // A folder whose driver names git cannot list is not run in.
    void unlistableFolder()
    {
        QVERIFY_THROWS_EXCEPTION(LaunchError,
                                 GitRequest::make(QStringLiteral("/nonexistent/folder"), {QStringLiteral("status")}));
    }
};

TAVRIN_TEST(GitRequestTest)
#include "GitRequestTest.moc"
