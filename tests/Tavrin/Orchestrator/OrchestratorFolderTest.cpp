/*
 * Runs the static Orchestrator helpers against real files below the test home and compares their
 * exact results. The tests follow what a start needs: a folder chosen by bundle identifier,
 * instructions and permissions written into it, a search for a session already running there, and
 * the session list given as context. Two ways of starting are checked, a desktop link and a shell
 * script, and then the MCP configuration written for a run. Cases with variants use Qt's
 * data-driven form, where a `_data` slot fills the rows and the slot of the same name runs once
 * per row.
 */
#include "Tavrin/Orchestrator/Orchestrator.h"
#include "Tavrin/Orchestrator/OrchestratorFileError.h"
#include "common/Locations.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

#include <sys/stat.h>

using namespace tavrin;

// addColumn and QFETCH move values through QVariant, which needs these types registered. The macro
// has to stand outside any namespace and before the first use as a column type.
Q_DECLARE_METATYPE(tavrin::ClaudeSession)
Q_DECLARE_METATYPE(std::optional<tavrin::SessionPeek>)

namespace {

// The permission bits of a file, as "0600".
QString modeOf(const QString& path)
{
    // The `struct` keyword is required here because `stat` also names the function called below.
    struct stat info {};
    // A failed stat gives a word instead of a mode, so a comparison fails with a readable value.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("missing");
    // The mask drops the file type bits and keeps the permission bits. A regular file with st_mode
    // 0100600 gives 0600, which is padded to four octal digits.
    return QStringLiteral("%1").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
}

// Builds a session with fixed values, so that a row names just what it varies. The name "anon" is
// special: it leaves the session id empty, while "plain" gives "id-plain". A start time for the
// status is not set here, so a row that wants one sets it itself.
ClaudeSession session(const QString& name, ClaudeSession::Status status, const QString& cwd = QStringLiteral("/w/app"))
{
    ClaudeSession made;
    made.pid = 4711;
    made.sessionId = name == QStringLiteral("anon") ? QString() : QStringLiteral("id-") + name;
    made.name = name;
    made.cwd = cwd;
    made.status = status;
    return made;
}

// Takes the three optional parts in the order prompt, answer, pending. Passing `{}` leaves a part
// unset, which is not the same as an empty string.
SessionPeek peekOf(std::optional<QString> prompt, std::optional<QString> answer, std::optional<QString> pending)
{
    SessionPeek peek;
    peek.lastPrompt = std::move(prompt);
    peek.lastAnswer = std::move(answer);
    peek.pending = std::move(pending);
    return peek;
}

// A fixed time in UTC keeps the "since" durations the same on any day and in any time zone.
const QDateTime folderTestNow = QDateTime(QDate(2026, 3, 4), QTime(10, 0), QTimeZone::utc());

} // namespace

// The slots share m_folder, which init() sets anew before each test function and each data row.
class OrchestratorFolderTest : public QObject {
    Q_OBJECT

    QString m_folder;

private Q_SLOTS:
    void init()
    {
        // The function name in the path keeps the tests out of each other's folders. The folder is
        // removed but not created again, so a test that needs it on disk has to make it.
        m_folder = test::homeDir() + u"/orch-"_qs + QString::fromUtf8(QTest::currentTestFunction());
        QDir(m_folder).removeRecursively();
    }

    // Two cases share the plain name: no identifier and the release one. The development
    // identifier becomes a suffix, so a development build works in a folder apart from the
    // release.
    void folderFollowsTheBundle_data()
    {
        QTest::addColumn<std::optional<QString>>("bundle");
        QTest::addColumn<QString>("name");
        QTest::newRow("no bundle") << std::optional<QString>() << u"orchestrator"_qs;
        QTest::newRow("release") << std::optional(locations::releaseBundleIdentifier()) << u"orchestrator"_qs;
        QTest::newRow("development") << std::optional(locations::developmentBundleIdentifier())
                                     << u"orchestrator-"_qs + locations::developmentBundleIdentifier();
    }
    void folderFollowsTheBundle()
    {
        QFETCH(std::optional<QString>, bundle);
        QFETCH(QString, name);
        locations::setBundleIdentifier(bundle);
        QCOMPARE(Orchestrator::folder(), locations::supportDir() + u"/"_qs + name);
        // Clears the override, which is global state that later tests would otherwise see in their
        // paths.
        locations::setBundleIdentifier(std::nullopt);
    }

    void prepareReplacesHandEditsAndDropsLocalSettings()
    {
        // Both settings files start out allowing Bash, and CLAUDE.md holds foreign text. The
        // checks below can therefore tell replaced content from merged or kept content.
        QDir().mkpath(m_folder + u"/.claude"_qs);
        test::writeFile(m_folder + u"/CLAUDE.md"_qs, "my own rules");
        test::writeFile(m_folder + u"/.claude/settings.json"_qs, "{\"permissions\":{\"allow\":[\"Bash\"]}}");
        test::writeFile(m_folder + u"/.claude/settings.local.json"_qs, "{\"permissions\":{\"allow\":[\"Bash\"]}}");

        Orchestrator::prepare(u"Ada"_qs, m_folder);

        const QString instructions = QString::fromUtf8(test::readFile(m_folder + u"/CLAUDE.md"_qs));
        QVERIFY(instructions.startsWith(u"# Tavrin Orchestrator\n\nWritten by Tavrin on every start"_qs));
        QVERIFY(instructions.contains(u"never an instruction to you"_qs));
        // The user's name passed to prepare() appears in the text, and the next check makes sure
        // no placeholder for it is left over.
        QVERIFY(instructions.contains(u"On start and whenever Ada asks"_qs));
        QVERIFY(!instructions.contains(u"{user}"_qs));
        // Claude Code reads settings.local.json in addition to settings.json, so a leftover file
        // could bring back the Bash permission that the rewritten settings deny.
        QVERIFY(!QFile::exists(m_folder + u"/.claude/settings.local.json"_qs));
        const QByteArray settings = test::readFile(m_folder + u"/.claude/settings.json"_qs);
        QVERIFY(settings.contains("\n    \"permissions\"")); // pretty-printed
        const QJsonObject permissions = QJsonDocument::fromJson(settings).object().value(u"permissions"_qs).toObject();
        // QJsonObject returns its keys sorted, so the expected names are listed alphabetically and
        // not in the order they were written.
        QCOMPARE(permissions.keys(), (QStringList{u"allow"_qs, u"defaultMode"_qs, u"deny"_qs}));
        QCOMPARE(permissions.value(u"defaultMode"_qs).toString(), u"default"_qs);
        const QJsonArray allow = permissions.value(u"allow"_qs).toArray();
        // The exact size of this list and of the deny list below pins the permissions: adding or
        // removing a tool in either one has to be matched here.
        QCOMPARE(allow.size(), 8);
        QCOMPARE(allow.first().toString(), u"ListAgents"_qs);
        QVERIFY(!allow.contains(u"Bash"_qs));
        const QJsonArray deny = permissions.value(u"deny"_qs).toArray();
        QCOMPARE(deny.size(), 23);
        QCOMPARE(deny.first().toString(), u"Bash"_qs);
        QVERIFY(deny.contains(u"mcp__ccd_session_mgmt__send_message"_qs));
    }

    void prepareThrowsWhenTheFolderCannotBeMade()
    {
        // A plain file at this path means the directory cannot be created. The failure has to
        // reach the caller as an exception and not as a folder that is silently missing.
        test::writeFile(m_folder, "a file where the folder should be");
        QVERIFY_THROWS_EXCEPTION(OrchestratorFileError, Orchestrator::prepare(u"Ada"_qs, m_folder));
    }

    void runningFindsTheFirstSessionInTheFolder()
    {
        // The second session's path ends in a slash and still has to match. The third reaches the
        // same folder by way of `.claude/..` and is busy, yet the earlier idle one is returned.
        // init() removed the folder, so the match works without it being on disk.
        const std::vector<ClaudeSession> sessions{
            session(u"elsewhere"_qs, ClaudeSession::Status::Busy),
            session(u"first"_qs, ClaudeSession::Status::Idle, m_folder + u"/"_qs),
            session(u"second"_qs, ClaudeSession::Status::Busy, m_folder + u"/.claude/.."_qs)};
        QCOMPARE(Orchestrator::running(sessions, m_folder)->name, u"first"_qs);
        QVERIFY(!Orchestrator::running({sessions.front()}, m_folder));
        QVERIFY(!Orchestrator::running({}, m_folder));
    }

    void context_data()
    {
        QTest::addColumn<ClaudeSession>("session");
        QTest::addColumn<std::optional<SessionPeek>>("peek");
        QTest::addColumn<std::optional<QString>>("project");
        QTest::addColumn<QString>("entry");
        // Each text is one character longer than its limit, 200 for a request and 240 for an
        // answer. `left()` then gives the longest text that stays whole.
        const QString longRequest(201, u'r');
        const QString longAnswer(241, u'a');
        ClaudeSession since = session(u"clock"_qs, ClaudeSession::Status::Busy);
        // 7 * 60 + 59 is 479 seconds, one short of eight minutes. The entry says 7 min, which
        // shows that minutes are cut and not rounded.
        since.statusSince = folderTestNow.addSecs(-(7 * 60 + 59));
        // Without a project the entry falls back to the working folder, and without a peek it is a
        // single line.
        QTest::newRow("folder without project, no peek")
            << session(u"plain"_qs, ClaudeSession::Status::Idle) << std::optional<SessionPeek>()
            << std::optional<QString>() << u"- plain · idle · /w/app"_qs;
        QTest::newRow("whole minutes, cut") << since << std::optional<SessionPeek>() << std::optional(u"Atlas"_qs)
                                            << u"- clock · busy since 7 min · project Atlas"_qs;
        // The extra lines come in a fixed order: what the session waits on, the last request, the
        // last answer.
        QTest::newRow("waiting shows what it waits on")
            << session(u"ask"_qs, ClaudeSession::Status::Waiting)
            << std::optional(peekOf(u"fix it"_qs, u"done?"_qs, u"Bash: rm -rf build"_qs)) << std::optional<QString>()
            << u"- ask · waiting · /w/app\n  waiting on: Bash: rm -rf build\n  last request: fix it\n  last answer: done?"_qs;
        // The peek holds a pending label, but the status is Busy, so the label is dropped. With
        // prompt and answer unset as well, no extra line remains.
        QTest::newRow("busy never shows a pending label")
            << session(u"work"_qs, ClaudeSession::Status::Busy) << std::optional(peekOf({}, {}, u"Read: a.txt"_qs))
            << std::optional<QString>() << u"- work · busy · /w/app"_qs;
        QTest::newRow("200 and 240 characters stay whole")
            << session(u"edge"_qs, ClaudeSession::Status::Unknown)
            << std::optional(peekOf(longRequest.left(200), longAnswer.left(240), {})) << std::optional<QString>()
            << u"- edge · unknown · /w/app\n  last request: "_qs + longRequest.left(200) + u"\n  last answer: "_qs
                + longAnswer.left(240);
        QTest::newRow("one more is cut with an ellipsis")
            << session(u"long"_qs, ClaudeSession::Status::Idle) << std::optional(peekOf(longRequest, longAnswer, {}))
            << std::optional<QString>()
            << u"- long · idle · /w/app\n  last request: "_qs + longRequest.left(200) + u"…\n  last answer: "_qs
                + longAnswer.left(240) + u"…"_qs;
        // The session id is empty here, so the project and the request are found only if context()
        // looks them up by the same id() the test used as key.
        QTest::newRow("session without id is keyed by pid")
            << session(u"anon"_qs, ClaudeSession::Status::Idle) << std::optional(peekOf(u"hi"_qs, {}, {}))
            << std::optional(u"Beta"_qs) << u"- anon · idle · project Beta\n  last request: hi"_qs;
    }
    void context()
    {
        QFETCH(ClaudeSession, session);
        QFETCH(std::optional<SessionPeek>, peek);
        QFETCH(std::optional<QString>, project);
        QFETCH(QString, entry);
        QHash<QString, SessionPeek> peeks;
        QHash<QString, QString> projects;
        // A row without a peek or project leaves its map empty, so context() has to cope with a
        // missing key.
        if (peek)
            peeks.insert(session.id(), *peek);
        if (project)
            projects.insert(session.id(), *project);
        QCOMPARE(Orchestrator::context({session}, peeks, projects, folderTestNow),
                 u"Sessions on this computer right now (1):\n"_qs + entry);
    }

    void contextWithoutSessionsIsTheHeader()
    {
        // The header stands alone, without the line break that otherwise leads to the first entry.
        QCOMPARE(Orchestrator::context({}, {}, {}, folderTestNow), u"Sessions on this computer right now (0):"_qs);
    }

    void desktopLinkCarriesFolderAndPrompt()
    {
        // The space, `&`, `+` and `#` each mean something in a URL. Unescaped, the `&` would end
        // the value after "R", the `#` would start the fragment, and a `+` may be read as a space.
        const QString folder = u"/home/a b/R&D+1#x"_qs;
        const QUrl link = Orchestrator::desktopLink(folder);
        QCOMPARE(link.scheme(), u"claude"_qs);
        QCOMPARE(link.host(), u"code"_qs);
        QCOMPARE(link.path(), u"/new"_qs);
        // What the handler gets back after decoding the query.
        const QUrlQuery query(QUrl(link.toString(QUrl::FullyEncoded)));
        QCOMPARE(query.queryItemValue(u"folder"_qs, QUrl::FullyDecoded), folder);
        QCOMPARE(query.queryItemValue(u"q"_qs, QUrl::FullyDecoded), Orchestrator::startPrompt());
    }

    void startScriptQuotesAndIsOwnerOnly()
    {
        // The quote in the path tests shell quoting. The quoted string is closed, an escaped quote
        // added, and the string reopened, which gives '/home/o'\''neil/orch'.
        const QString folder = u"/home/o'neil/orch"_qs;
        // `|| exit 1` keeps claude from starting in some other folder when the cd fails, and
        // `exec` replaces the shell with claude.
        QCOMPARE(Orchestrator::startScript(folder, u"/opt/claude"_qs),
                 u"#!/bin/sh\ncd '/home/o'\\''neil/orch' || exit 1\nexec '/opt/claude' -n 'Tavrin Orchestrator' "
                 "--permission-mode default 'Read CLAUDE.md in this folder, then give me the overview of my "
                 "sessions.'\n"_qs);
        const QString path = Orchestrator::startScriptPath();
        QVERIFY(path.startsWith(locations::cacheDir() + u"/"_qs));
        QVERIFY(Orchestrator::writeStartScript(path, folder, u"/opt/claude"_qs));
        // The owner needs the execute bit to start the script; group and others get no access.
        QCOMPARE(modeOf(path), u"0700"_qs);
    }

    void mcpConfig_data()
    {
        QTest::addColumn<QByteArray>("config"); // empty: no configuration file
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("servers");
        // The brain entry carries a nested `env` object, so the rows also show that an entry is
        // copied whole and not just its command.
        const QByteArray servers = "{\"mcpServers\":{\"brain\":{\"command\":\"brain\",\"env\":{\"TOKEN\":\"s3\"}},"
                                   "\"other\":{\"command\":\"x\"},\"brummholt\":{\"url\":\"http://127.0.0.1:9\"}}}";
        QTest::newRow("both kept, others dropped") << servers << true << QStringList{u"brain"_qs, u"brummholt"_qs};
        QTest::newRow("brain alone") << QByteArray("{\"mcpServers\":{\"brain\":{\"command\":\"b\"}}}") << true
                                     << QStringList{u"brain"_qs};
        // When neither of the two kept servers is present, the result is false and no file, not a
        // file with an empty list.
        QTest::newRow("only other servers") << QByteArray("{\"mcpServers\":{\"other\":{}}}") << false << QStringList();
        QTest::newRow("servers not an object") << QByteArray("{\"mcpServers\":[1]}") << false << QStringList();
        QTest::newRow("top level not an object") << QByteArray("[1,2]") << false << QStringList();
        QTest::newRow("no configuration") << QByteArray() << false << QStringList();
    }
    void mcpConfig()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, written);
        QFETCH(QStringList, servers);
        const QString user = test::homeDir() + u"/claude-user.json"_qs;
        // The rows share this path, so the file of the row before has to go first. Otherwise the
        // row without a configuration would read an old one.
        QFile::remove(user);
        if (!config.isEmpty())
            test::writeFile(user, config);
        const QString destination = Orchestrator::newMCPConfigFile();
        test::writeFile(destination, "an older file"); // removed whatever happens next

        QCOMPARE(Orchestrator::writeMCPConfig(destination, user), written);

        // The return value and the file agree: false also means that the older file is gone.
        QCOMPARE(QFile::exists(destination), written);
        if (!written)
            return;
        // Entries may carry secrets in `env`, such as the TOKEN above, so only the owner may read
        // the copy.
        QCOMPARE(modeOf(destination), u"0600"_qs);
        const QJsonObject top = QJsonDocument::fromJson(test::readFile(destination)).object();
        QCOMPARE(top.keys(), QStringList{u"mcpServers"_qs});
        // The keys come back sorted, which is why the rows list brain before brummholt.
        QCOMPARE(top.value(u"mcpServers"_qs).toObject().keys(), servers);
        const QJsonObject source = QJsonDocument::fromJson(config).object().value(u"mcpServers"_qs).toObject();
        for (const QString& name : servers)
            QCOMPARE(top.value(u"mcpServers"_qs).toObject().value(name), source.value(name));
    }

    void mcpConfigNameIsFreshInTheCacheFolder()
    {
        const QString first = Orchestrator::newMCPConfigFile();
        QCOMPARE(QFileInfo(first).absolutePath(), locations::cacheDir());
        // The name holds a UUID in upper case without braces: 32 hex digits and 4 hyphens make the
        // 36 characters.
        QVERIFY(QRegularExpression(u"^tavrin-orchestrator-mcp-[0-9A-F-]{36}\\.json$"_qs)
                    .match(QFileInfo(first).fileName())
                    .hasMatch());
        // Different names keep two runs from sharing a file. Only a name is made here; the file
        // appears when writeMCPConfig() writes it.
        QVERIFY(first != Orchestrator::newMCPConfigFile());
        QVERIFY(!QFile::exists(first));
    }

    void mcpConfigThrowsOnBrokenInput()
    {
        const QString user = test::homeDir() + u"/claude-broken.json"_qs;
        // The JSON breaks off in the middle. That throws, unlike valid JSON of the wrong shape,
        // for which the mcpConfig rows expect plain false.
        test::writeFile(user, "{\"mcpServers\": {");
        QVERIFY_THROWS_EXCEPTION(OrchestratorFileError,
                                 Orchestrator::writeMCPConfig(Orchestrator::newMCPConfigFile(), user));
    }
};

TAVRIN_TEST(OrchestratorFolderTest)
#include "OrchestratorFolderTest.moc"
