/*
 * Checks how the settings of Claude Code and Codex are turned into sources of rated rules and
 * notes, and how a report sorts and counts them. The single-file tests write one file to a
 * temporary folder and call codex() or claude(); the scan tests lay out a home with a project and
 * call scan(). A file that cannot be read is named in a list of its own, and the tests keep that
 * apart from a file that merely has nothing to report. The last three tests build their sources in
 * memory with source() and touch no files.
 */
#include "Tavrin/Hygiene/AgentRightsScan.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using AgentRights::Level;
using AgentRights::Source;

namespace {

// Joins text and reason so that one list comparison covers both, along with their order. A rule
// without a reason ends in a bare bar, as in "Bash(ls)|". The level is not part of it.
QStringList texts(const std::vector<AgentRights::Rule>& rules)
{
    QStringList found;
    for (const AgentRights::Rule& rule : rules)
        found.append(rule.text + u'|' + rule.why);
    return found;
}

// The name fills both text fields, and every rule is called "r", so rules made here differ only in
// level. The modification time stays unset until a test assigns it.
Source source(const char* project, bool dormant, std::vector<Level> levels)
{
    Source made{Source::Kind::claudeLocal, QString::fromUtf8(project), QString::fromUtf8(project), dormant, {}, {}, {}};
    for (const Level level : levels)
        made.rules.push_back({QStringLiteral("r"), level, {}});
    return made;
}

} // namespace

class AgentRightsScanTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codexNotes_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QStringList>("notes");
        const QString never = QStringLiteral("approval_policy = never|Codex never asks");
        const QString sandbox = QStringLiteral(
            "sandbox_mode = danger-full-access|Codex runs without a sandbox, with full access to the Mac");
        // The key appears twice, but the one inside [profiles.x] does not count, so there is one
        // note.
        QTest::newRow("top level only") << QByteArray(
            "approval_policy = \"never\"\n[profiles.x]\napproval_policy = \"never\"\n")
                                        << QStringList{never};
        // Leading spaces, single quotes and a missing space around the equals sign make no
        // difference.
        QTest::newRow("single quotes") << QByteArray("  sandbox_mode='danger-full-access'\n") << QStringList{sandbox};
        // A hash outside quotes ends the value even without a space before it:
        // danger-full-access#x is read as danger-full-access.
        QTest::newRow("trailing comment") << QByteArray("approval_policy = \"never\"  # set by hand\n"
                                                        "sandbox_mode = danger-full-access#x\n")
                                          << QStringList{never, sandbox};
        // Inside quotes the hash belongs to the value, and never#1 is not never.
        QTest::newRow("hash inside quotes stays") << QByteArray("approval_policy = \"never#1\"\n") << QStringList{};
        // Trusted projects are folded into one note with their number instead of one note each. A
        // comment after a table header does not hide the table.
        QTest::newRow("three trusted projects")
            << QByteArray("[projects.\"/a\"]\ntrust_level = \"trusted\"\n[projects.\"/b\"]\ntrust_level = \"trusted\"\n"
                          "[projects.\"/c\"] # mine\ntrust_level = \"trusted\"\n")
            << QStringList{QStringLiteral("trust_level = trusted (3×)|3 projects marked as trusted")};
        // The wording switches to the singular for one project, and the unquoted value counts too.
        QTest::newRow("one trusted project")
            << QByteArray("[p]\ntrust_level = trusted\n")
            << QStringList{QStringLiteral("trust_level = trusted (1×)|1 project marked as trusted")};
        // Lines without a key or without a value are passed over and do not make the file
        // unreadable.
        QTest::newRow("unrelated keys") << QByteArray("model = \"o3\"\n= = x\napproval_policy =\n") << QStringList{};
    }
    void codexNotes()
    {
        QFETCH(QByteArray, config);
        QFETCH(QStringList, notes);
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("config.toml"));
        test::writeFile(path, config);
        const std::optional<Source> read = AgentRights::codex(path);
        // No source and a source without notes are treated alike here; only the notes matter.
        QCOMPARE(read ? texts(read->notes) : QStringList{}, notes);
        if (read) {
            QVERIFY(read->kind == Source::Kind::codex);
            QVERIFY(read->modified);
        }
    }

    // A config.toml that is no text is named as not read, not taken as one without notes.
    void codexConfigThatIsNoText_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("unread"); // empty: read
        // These bytes also contain a control character, but the broken UTF-8 is the reason that
        // gets named.
        QTest::newRow("random bytes") << QByteArray("\x8f\xfe\x01approval_policy\xc3 = never\xff\n", 29)
                                      << QStringLiteral(" is not read: it is not TOML text (not UTF-8)");
        // The length is given because a plain C string would end at the NUL. The line before it
        // has 26 bytes, and the NUL and the line feed bring it to 28.
        QTest::newRow("a NUL byte") << QByteArray("approval_policy = \"never\"\n\0\n", 28)
                                    << QStringLiteral(" is not read: it is not TOML text (control characters)");
        // A tab is a control character as well, but it is allowed, as are letters beyond ASCII.
        QTest::newRow("text beyond ASCII and tabs")
            << QByteArray("model = \"ö\"\t\napproval_policy = never\n") << QString();
    }
    void codexConfigThatIsNoText()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, unread);
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("config.toml"));
        test::writeFile(path, config);
        QStringList named;
        const std::optional<Source> read = AgentRights::codex(path, &named);
        // The message is the path followed directly by the reason, and a file that was read adds
        // nothing to the list.
        QCOMPARE(named, unread.isEmpty() ? QStringList{} : QStringList{path + unread});
        QCOMPARE(read.has_value(), unread.isEmpty());
    }

    void claudeSettings_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("unread"); // what the scan names as not read, after the path
        // Rules keep the order of the file, and a harmless one is listed too, with an empty
        // reason.
        QTest::newRow("rules rated in order")
            << QByteArray(R"j({"permissions":{"allow":["Bash(ls)","Bash(rm -rf x)"]}})j")
            << QStringList{QStringLiteral("Bash(ls)|"), QStringLiteral("Bash(rm -rf x)|deletes files")} << QStringList{}
            << QString();
        QTest::newRow("only the bypass mode")
            << QByteArray(R"j({"permissions":{"defaultMode":"bypassPermissions"}})j") << QStringList{}
            << QStringList{QStringLiteral("defaultMode: bypassPermissions|Claude Code never asks here")} << QString();
        // The notes come in a fixed order, not the file's: defaultMode stands last in this text
        // but first in the result.
        QTest::newRow("notes in order, true only")
            << QByteArray(R"j({"enableAllProjectMcpServers":true,"skipDangerousModePermissionPrompt":true,)j"
                          R"j("permissions":{"defaultMode":"bypassPermissions"}})j")
            << QStringList{}
            << QStringList{QStringLiteral("defaultMode: bypassPermissions|Claude Code never asks here"),
                           QStringLiteral(
                               "skipDangerousModePermissionPrompt|the warning before the no-asking mode is turned off"),
                           QStringLiteral(
                               "enableAllProjectMcpServers|every MCP server the repo brings starts without asking")}
            << QString();
        // Entries are counted from 1, so the 5 is entry 2. The string "true" is not the value
        // true, so enableAllProjectMcpServers gives no note.
        QTest::newRow("a number is named, the text entries stay")
            << QByteArray(R"j({"permissions":{"allow":["Bash(*)",5]},"enableAllProjectMcpServers":"true"})j")
            << QStringList{QStringLiteral("Bash(*)|any command in the terminal, without asking")} << QStringList{}
            << QStringLiteral(": the allow list's entry 2 (5) is not text and not read");
        // Several bad entries share one message, each quoted as compact JSON with the line feed
        // escaped. With no text entry left there are no rules, and so no source.
        QTest::newRow("only entries that are not text")
            << QByteArray(R"j({"permissions":{"allow":[null,{"Bash":"*"},["x\ny"],true]}})j") << QStringList{}
            << QStringList{}
            << QStringLiteral(": the allow list's entry 1 (null), entry 2 ({\"Bash\":\"*\"}), entry 3 ([\"x\\ny\"]), "
                              "entry 4 (true) are not text and not read");
        // An empty list is read without complaint and simply has nothing to report.
        QTest::newRow("empty list") << QByteArray(R"j({"permissions":{"allow":[]}})j") << QStringList{} << QStringList{}
                                    << QString();
        QTest::newRow("not an object") << QByteArray("[1]") << QStringList{} << QStringList{}
                                       << QStringLiteral(" is not read: it is not a JSON object");
        // The expected text stops at the bracket because the parser's own message follows; the
        // test compares only the beginning.
        QTest::newRow("not JSON") << QByteArray("{") << QStringList{} << QStringList{}
                                  << QStringLiteral(" is not read: it is not plain JSON (");
    }
    void claudeSettings()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, rules);
        QFETCH(QStringList, notes);
        QFETCH(QString, unread);
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("settings.json"));
        test::writeFile(path, settings);
        QStringList named;
        const std::optional<Source> read = AgentRights::claude(path, Source::Kind::claudeProject,
                                                               QStringLiteral("alpha"), true, &named);
        // One file adds at most one message, however many entries it is about.
        QCOMPARE(named.size(), unread.isEmpty() ? 0 : 1);
        if (!unread.isEmpty())
            QVERIFY2(named.constFirst().startsWith(path + unread), qPrintable(named.constFirst()));
        // A source is returned only when there is at least one rule or note. Bad entries alone
        // give a message but no source.
        QCOMPARE(bool(read), !rules.isEmpty() || !notes.isEmpty());
        if (read) {
            QCOMPARE(texts(read->rules), rules);
            QCOMPARE(texts(read->notes), notes);
            // The project name and the dormant flag are passed in by the caller and must arrive
            // unchanged.
            QCOMPARE(read->project, std::optional(QStringLiteral("alpha")));
            QVERIFY(read->projectDormant);
        }
    }

    void scanOfAHomeAndProjects()
    {
        QTemporaryDir home;
        const QString h = home.path();
        const QDateTime scanned = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        // A home without settings files gives an empty report.
        QVERIFY(AgentRights::scan(h, {}, scanned).sources.empty());
        test::writeFile(h + QStringLiteral("/.claude/settings.local.json"), R"j({"permissions":{"allow":["Bash"]}})j");
        test::writeFile(h + QStringLiteral("/.codex/config.toml"), "approval_policy = \"never\"\n");
        test::writeFile(h + QStringLiteral("/p/.claude/settings.json"),
                        R"j({"permissions":{"defaultMode":"bypassPermissions"}})j");
        test::writeFile(h + QStringLiteral("/p/.claude/settings.local.json"),
                        R"j({"permissions":{"allow":["Bash(ls)","Edit(/x)"]}})j");
        // The same folder is passed twice under different names, and the home itself is passed as
        // a project. The first name, P, is the one that stays.
        const AgentRights::Report report = AgentRights::scan(
            h,
            {{QStringLiteral("P"), h + QStringLiteral("/p"), false},
             {QStringLiteral("again"), h + QStringLiteral("/p"), false},
             {QStringLiteral("home"), h, false}},
            scanned);
        QCOMPARE(report.checkedAt, scanned);
        QStringList found;
        for (const Source& s : report.sources)
            found.append(AgentRights::toString(s.kind) + u':' + s.project.value_or(QStringLiteral("-")));
        // The home's local file counts as the user's own; a repeated or home project is read once.
        QCOMPARE(found,
                 (QStringList{QStringLiteral("claudeGlobal:-"), QStringLiteral("codex:-"),
                              QStringLiteral("claudeProject:P"), QStringLiteral("claudeLocal:P")}));
        // Only allow rules are counted here: Bash, Bash(ls) and Edit(/x). The two notes are left
        // out, though wide() below does include them.
        QCOMPARE(report.ruleCount(), 3);
        QCOMPARE(report.wide(), 3); // Bash, never asks, bypass mode
        QCOMPARE(report.risky(), 1); // Edit(/x)
        // The global sources are the home's Claude settings and the Codex file.
        QCOMPARE(report.global().size(), std::size_t(2));
    }

    // Claude Code's settings are plain JSON: a file it cannot read either is named as not read,
    // never taken as a file without rules, and the other files keep their rules.
    void settingsThatDoNotReadAreNamed_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("why"); // what the note says after the path
        // The rule in this file would be easy to spot by eye, but a comment makes the text invalid
        // JSON, so none of it is used.
        QTest::newRow("a line comment") << QByteArray("{\n  // mine\n  \"permissions\": {\"allow\": [\"Bash\"]}\n}")
                                        << " is not read: it is not plain JSON (";
        QTest::newRow("a trailing comma")
            << QByteArray(R"j({"permissions":{"allow":["Bash",]}})j") << " is not read: it is not plain JSON (";
        QTest::newRow("cut off") << QByteArray(R"j({"permissions":{"allow":["Bash")j")
                                 << " is not read: it is not plain JSON (";
        // An empty file is not valid JSON either. It is reported, not treated as settings without
        // rules.
        QTest::newRow("empty") << QByteArray() << " is not read: it is not plain JSON (";
        QTest::newRow("a list") << QByteArray(R"j([{"permissions":{"allow":["Bash"]}}])j")
                                << " is not read: it is not a JSON object";
    }
    void settingsThatDoNotReadAreNamed()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, why);
        QTemporaryDir home;
        const QString h = home.path();
        // The unreadable file lies next to a good one of the same project, which shows that one
        // failure does not cost the project its other rules.
        const QString broken = h + QStringLiteral("/p/.claude/settings.local.json");
        test::writeFile(broken, settings);
        test::writeFile(h + QStringLiteral("/p/.claude/settings.json"), R"j({"permissions":{"allow":["Edit"]}})j");
        const AgentRights::Report report = AgentRights::scan(
            h, {{QStringLiteral("P"), h + QStringLiteral("/p"), false}}, QDateTime());
        // The file is named once by its full path, and it does not appear among the sources as
        // well.
        QCOMPARE(report.unread.size(), 1);
        QVERIFY2(report.unread.constFirst().startsWith(broken + why), qPrintable(report.unread.constFirst()));
        QCOMPARE(report.sources.size(), std::size_t(1));
        QCOMPARE(report.sources.front().path, h + QStringLiteral("/p/.claude/settings.json"));
        QCOMPARE(texts(report.sources.front().rules), QStringList{QStringLiteral("Edit|")});
    }

    void flaggedAndWorst()
    {
        // One rule of each level, in mixed order, together with one risky and one normal note.
        Source s = source("a", false, {Level::riskant, Level::normal, Level::weit});
        s.notes = {{QStringLiteral("note"), Level::riskant, {}}, {QStringLiteral("quiet"), Level::normal, {}}};
        QStringList order;
        for (const AgentRights::Rule& rule : s.flagged())
            order.append(rule.text);
        // The weit rule comes first, then the riskant note, then the riskant rule. Both normal
        // entries are left out.
        QCOMPARE(order, (QStringList{QStringLiteral("r"), QStringLiteral("note"), QStringLiteral("r")}));
        QCOMPARE(s.flagged().front().level, Level::weit);
        QCOMPARE(s.worst(), Level::weit);
        const Source quiet = source("b", false, {Level::normal});
        QVERIFY(quiet.flagged().empty());
        // With nothing flagged, the worst level is still defined and is normal.
        QCOMPARE(quiet.worst(), Level::normal);
    }

    void projectOrder()
    {
        // The input order differs from the expected one, so the list cannot pass unsorted.
        const AgentRights::Report report{
            {},
            {source("zeta", false, {Level::weit}), source("beta", false, {Level::riskant, Level::riskant}),
             source("alpha", false, {Level::riskant}), source("aardvark", false, {Level::riskant}),
             source("dormant", true, {Level::normal})}};
        QStringList order;
        for (const Source& s : report.projects())
            order.append(*s.project);
        // The dormant project leads although its only rule is normal. Then zeta has a weit rule,
        // beta has two riskant ones, and aardvark and alpha tie with one each and go by name.
        QCOMPARE(order,
                 (QStringList{QStringLiteral("dormant"), QStringLiteral("zeta"), QStringLiteral("beta"),
                              QStringLiteral("aardvark"), QStringLiteral("alpha")}));
    }

    void recent()
    {
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        Source old = source("old", false, {});
        // Eight and six days lie on either side of the seven-day limit used below.
        old.modified = now.addDays(-8);
        Source week = source("week", false, {});
        week.modified = now.addDays(-6);
        Source fresh = source("fresh", false, {});
        fresh.modified = now.addSecs(-60);
        Source future = source("future", false, {});
        future.modified = now.addSecs(60);
        // This source has no modification time and must be left out, whatever the limit.
        const Source unknown = source("unknown", false, {});
        const AgentRights::Report report{{}, {old, week, fresh, future, unknown}};
        const auto names = [](const std::vector<Source>& list) {
            QStringList found;
            for (const Source& s : list)
                found.append(*s.project);
            return found;
        };
        // Newest first. A time slightly in the future still counts as recent.
        QCOMPARE(names(report.recent(now, 7)),
                 (QStringList{QStringLiteral("future"), QStringLiteral("fresh"), QStringLiteral("week")}));
        // With a limit of zero days even the file changed a minute ago is too old, and only the
        // future one remains.
        QCOMPARE(names(report.recent(now, 0)), QStringList{QStringLiteral("future")});
    }
};

TAVRIN_TEST(AgentRightsScanTest)
#include "AgentRightsScanTest.moc"
