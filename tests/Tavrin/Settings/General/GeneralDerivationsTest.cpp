/*
 * Checks the functions that work out the texts of the settings pane from the values handed to
 * them. The command lines for the agents are compared as text and also run through a real shell.
 * The lookups of the server and the marketplace work on temporary folders. The login line and the
 * shortcut's name are pure table tests. Where a table has an empty string for a value that may be
 * absent, the test turns it into nullopt before the call.
 */
#include "Tavrin/Settings/AgentConnection.h"
#include "Tavrin/Settings/LoginItemLine.h"
#include "Tavrin/Settings/SettingsTexts.h"
#include "common/Locations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

// Lets QVariant carry these enums, which the test columns and QFETCH rely on. The macro has to
// stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(tavrin::loginItemLine::Kind)
Q_DECLARE_METATYPE(tavrin::LoginItem::Status)

// The General pane's derived texts: the agents' command lines, the login status line and the
// shortcut's name.
class GeneralDerivationsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void agentLinesQuoteForTheShell_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("domain"); // empty: none
        QTest::addColumn<QString>("claude");
        QTest::addColumn<QString>("codex");
        QTest::newRow("installed release") << "/opt/tavrin/bin/brummholt-mcp"
                                           << ""
                                           << "claude mcp add --scope user brummholt -- '/opt/tavrin/bin/brummholt-mcp'"
                                           << "codex mcp add brummholt -- '/opt/tavrin/bin/brummholt-mcp'";
        // With a domain, both lines end in the extra option, and its value is quoted like the
        // path.
        QTest::newRow("development build")
            << "/src/build/brummholt_mcp/brummholt-mcp"
            << "org.tavrin.Tavrin.dev"
            << "claude mcp add --scope user brummholt -- '/src/build/brummholt_mcp/brummholt-mcp' --domain "
               "'org.tavrin.Tavrin.dev'"
            << "codex mcp add brummholt -- '/src/build/brummholt_mcp/brummholt-mcp' --domain 'org.tavrin.Tavrin.dev'";
        QTest::newRow("blank") << "/home/a/My Apps/brummholt-mcp"
                               << ""
                               << "claude mcp add --scope user brummholt -- '/home/a/My Apps/brummholt-mcp'"
                               << "codex mcp add brummholt -- '/home/a/My Apps/brummholt-mcp'";
        // Inside single quotes a shell leaves the dollar sign and the backticks alone. A single
        // quote cannot be escaped there, so the text is closed, an escaped quote is added and the
        // text is opened again: Bob's becomes 'Bob'\''s'.
        QTest::newRow("quote and shell characters")
            << "/home/a/Bob's $HOME `x`/brummholt-mcp"
            << ""
            << "claude mcp add --scope user brummholt -- '/home/a/Bob'\\''s $HOME `x`/brummholt-mcp'"
            << "codex mcp add brummholt -- '/home/a/Bob'\\''s $HOME `x`/brummholt-mcp'";
    }
    void agentLinesQuoteForTheShell()
    {
        QFETCH(QString, program);
        QFETCH(QString, domain);
        QFETCH(QString, claude);
        QFETCH(QString, codex);
        const agentConnection::Server server{program, domain.isEmpty() ? std::nullopt : std::optional<QString>(domain)};
        // Without a marketplace there are exactly two lines, Claude's first.
        QCOMPARE(agentConnection::lines(server), QStringList({claude, codex}));
    }

    // A shell reads each line back into the words the agent gets, whatever the path holds.
    void agentLinesSurviveTheShell()
    {
        // Holds a blank, both sorts of quotes and a command substitution, which the shell would
        // run if the quoting failed.
        const QString program = u"/tmp/it's a \"dir\" $(x)/brummholt-mcp"_qs;
        // The second line is the one for Codex.
        const QString line = agentConnection::lines({program, u"org.example.Odd Domain"_qs}).at(1);
        // Takes what follows the first "-- ", skipping its three characters, so the loop sees just
        // the program and its arguments. Each word is printed on a line of its own, and a path
        // split at its blank would show as extra lines.
        const QString words = QString::fromUtf8(test::run(
            u"/bin/sh"_qs,
            {u"-c"_qs,
             u"for w in "_qs + line.mid(line.indexOf(u"-- "_qs) + 3) + u"; do printf '%s\\n' \"$w\"; done"_qs}));
        QCOMPARE(words, program + u"\n--domain\norg.example.Odd Domain\n"_qs);
    }

    void marketplaceAddsThePluginLines()
    {
        const QStringList lines = agentConnection::lines({u"/a/brummholt-mcp"_qs, std::nullopt}, u"/a/My Market"_qs);
        // The two lines for the server come first, and the marketplace adds two more. Its path is
        // quoted because it may hold a blank, while the plugin's name is fixed and stays bare.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(2), u"claude plugin marketplace add '/a/My Market'"_qs);
        QCOMPARE(lines.at(3), u"claude plugin install wibbelt@wibbelt"_qs);
    }

    void theServerIsFoundBesideTheProgramOrInTheBuild_data()
    {
        QTest::addColumn<QStringList>("files"); // below the temporary folder
        QTest::addColumn<QString>("expected"); // below the temporary folder
        QTest::newRow("installed beside") << QStringList{"bin/Tavrin", "bin/brummholt-mcp"} << "bin/brummholt-mcp";
        // In a build tree the server lies in a folder next to bin, so it is looked for from the
        // parent of the program's folder.
        QTest::newRow("build tree") << QStringList{"bin/Tavrin", "brummholt_mcp/brummholt-mcp"}
                                    << "brummholt_mcp/brummholt-mcp";
        QTest::newRow("both: the installed one")
            << QStringList{"bin/brummholt-mcp", "brummholt_mcp/brummholt-mcp"} << "bin/brummholt-mcp";
        // With no server in either place the path beside the program is given, so the lines can
        // still be shown.
        QTest::newRow("missing: shown all the same") << QStringList{"bin/Tavrin"} << "bin/brummholt-mcp";
    }
    void theServerIsFoundBesideTheProgramOrInTheBuild()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        // The paths are compared as text. The temporary folder may be reached through a symbolic
        // link, so the expected path starts from the resolved one.
        const QString root = QFileInfo(folder.path()).canonicalFilePath();
        for (const QString& file : files)
            test::writeFile(root + u'/' + file, "#!/bin/sh\n");
        // The release identifier is passed here, which is why no domain is expected below.
        const agentConnection::Server server = agentConnection::locate(root + u"/bin"_qs,
                                                                       locations::releaseBundleIdentifier());
        QCOMPARE(server.program, root + u'/' + expected);
        QCOMPARE(server.domain, std::nullopt);
    }

    void aBuildOtherThanTheReleaseNamesItsDomain_data()
    {
        QTest::addColumn<QString>("bundle");
        QTest::newRow("development") << locations::developmentBundleIdentifier();
        // Starting with the release identifier is not enough: the whole text has to be equal for
        // the domain to be left out.
        QTest::newRow("test bundle") << locations::releaseBundleIdentifier() + u".rovivotest"_qs;
        QTest::newRow("unbundled") << "unbundled";
    }
    void aBuildOtherThanTheReleaseNamesItsDomain()
    {
        QFETCH(QString, bundle);
        // The folder need not exist, since the domain follows from the identifier alone.
        QCOMPARE(agentConnection::locate(u"/nowhere/bin"_qs, bundle).domain, std::optional<QString>(bundle));
    }

    void theMarketplaceCountsOnlyWhenItIsThere()
    {
        QTemporaryDir folder;
        QCOMPARE(agentConnection::marketplaceBeside(folder.path()), std::nullopt);
        // An empty folder of this name is enough. The path that comes back is the resolved one,
        // though the argument was not.
        QVERIFY(QDir(folder.path()).mkdir(u"ClaudeMarketplace"_qs));
        QCOMPARE(agentConnection::marketplaceBeside(folder.path()),
                 std::optional<QString>(QFileInfo(folder.path()).canonicalFilePath() + u"/ClaudeMarketplace"_qs));
    }

    void loginLineTakesTheFirstThatApplies_data()
    {
        using loginItemLine::Kind;
        QTest::addColumn<bool>("applies");
        QTest::addColumn<LoginItem::Status>("status");
        QTest::addColumn<bool>("wanted");
        QTest::addColumn<QString>("error"); // empty: none
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");
        const QString skipped = u"Your desktop’s startup settings skip Tavrin at login."_qs;
        const QString testBuild = u"Applies only to the installed app, not to development or test builds."_qs;
        // The order that the rows pin down: a build it does not apply to comes first, then an
        // entry the desktop skips, then an error, and otherwise there is no line.
        QTest::newRow("release, enabled") << true << LoginItem::Status::enabled << true << "" << Kind::none << "";
        QTest::newRow("release, not registered")
            << true << LoginItem::Status::notRegistered << false << "" << Kind::none << "";
        QTest::newRow("release, skipped by the desktop")
            << true << LoginItem::Status::switchedOff << true << "" << Kind::switchedOff << skipped;
        // Both reasons hold here, and the desktop's setting is the one shown. The error text does
        // not appear.
        QTest::newRow("skipped beats an error")
            << true << LoginItem::Status::switchedOff << true << "disk full" << Kind::switchedOff << skipped;
        // A skipped entry matters only if starting at login is wanted.
        QTest::newRow("skipped but not wanted")
            << true << LoginItem::Status::switchedOff << false << "" << Kind::none << "";
        QTest::newRow("release, failed") << true << LoginItem::Status::notRegistered << true << "disk full"
                                         << Kind::failed << u"Didn’t work: disk full"_qs;
        QTest::newRow("test build") << false << LoginItem::Status::notRegistered << true << "" << Kind::notThisBuild
                                    << testBuild;
        // The same status and wish give the skipped line in a release, but here the build is
        // looked at first.
        QTest::newRow("test build ignores a stray entry")
            << false << LoginItem::Status::switchedOff << true << "" << Kind::notThisBuild << testBuild;
    }
    void loginLineTakesTheFirstThatApplies()
    {
        QFETCH(bool, applies);
        QFETCH(LoginItem::Status, status);
        QFETCH(bool, wanted);
        QFETCH(QString, error);
        QFETCH(loginItemLine::Kind, kind);
        QFETCH(QString, text);
        const loginItemLine::Line line = loginItemLine::of(
            applies, status, wanted, error.isEmpty() ? std::nullopt : std::optional<QString>(error));
        QCOMPARE(line.kind, kind);
        QCOMPARE(line.text, text);
    }

    void hotKeyNamesTheKeysOfThisDesktop_data()
    {
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("shown");
        // 2304 is 0x800 for Alt plus 0x100 for Ctrl. The words follow a fixed order of Ctrl, Alt,
        // Shift, Super, which differs from that of the glyphs.
        QTest::newRow("default") << quint32(2304) << "⌥⌘K" << true << "Ctrl+Alt+K";
        QTest::newRow("off") << quint32(2304) << "⌥⌘K" << false << "Off";
        QTest::newRow("every modifier") << quint32(0x1000 | 0x800 | 0x200 | 0x100) << "⌃⌥⇧⌘Space" << true
                                        << "Ctrl+Alt+Shift+Super+Space";
        // The mask has Shift and Ctrl, the label only Alt's glyph. Just the J is taken from the
        // label.
        QTest::newRow("the mask decides, not the glyphs") << quint32(0x200 | 0x100) << "⌥J" << true << "Ctrl+Shift+J";
        // Once the modifier glyph is taken off nothing is left to name the key, so a question mark
        // stands in its place.
        QTest::newRow("no key in the label") << quint32(0x100) << "⌘" << true << "Ctrl+?";
    }
    void hotKeyNamesTheKeysOfThisDesktop()
    {
        QFETCH(quint32, modifiers);
        QFETCH(QString, label);
        QFETCH(bool, on);
        QFETCH(QString, shown);
        // The key code keeps its default in all rows, yet the names differ, so the key's name
        // comes from the label and not from the code.
        AppHotKey key;
        key.modifiers = modifiers;
        key.label = label;
        QCOMPARE(settingsTexts::hotKeyShown(key, on), shown);
    }
};

TAVRIN_TEST(GeneralDerivationsTest)

#include "GeneralDerivationsTest.moc"
