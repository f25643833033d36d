/*
 * Checks the sentence ProcessExplainer gives for a process and whether it rates that process as
 * one that may be stopped. The rows feed a name and a command line to explain and compare text and
 * rating together, so a reworded sentence has to be changed here too. Several rows exist for the
 * order of the rules: their text fits more than one, and the expected sentence tells which one
 * wins. The rating depends on the matched rule as well as on the exact process name, so the same
 * name can be stoppable in one row and not in another.
 */
#include "Tavrin/Hygiene/ProcessExplainer.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class ProcessExplainerTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void explain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("stoppable");
        // Sentences that several rows expect are kept once, so those rows cannot drift apart.
        const QString gradle = QStringLiteral(
            "Gradle build daemon, left over from an Android build. The next build starts a new one.");
        const QString daemonLine = QStringLiteral(
            "/usr/bin/java -cp x org.gradle.launcher.daemon.bootstrap.GradleDaemon 8.5");
        const QString tsserver = QStringLiteral(
            "TypeScript language server of an editor. It starts again when needed.");
        const QString sourcekit = QStringLiteral(
            "Swift code index of Xcode or an editor. It starts again when needed.");
        QTest::newRow("gradle daemon") << QStringLiteral("java") << daemonLine << gradle << true;
        // The sentence is found whatever the case of the name, but the names that may be stopped
        // are matched letter by letter: "java" passes, "Java" does not.
        QTest::newRow("stop set compared exactly") << QStringLiteral("Java") << daemonLine << gradle << false;
        QTest::newRow("tsserver under node")
            << QStringLiteral("node") << QStringLiteral("node /x/tsserver.js") << tsserver << true;
        // The command line alone brings the sentence. bun is not among the names that may be
        // stopped for it, node is.
        QTest::newRow("tsserver under bun")
            << QStringLiteral("bun") << QStringLiteral("bun /x/tsserver.js") << tsserver << false;
        // The rule is found in lower case, while the stoppable name is compared as spelled here.
        // The command line is empty, so the name alone has to do.
        QTest::newRow("name lower-cased for the needle")
            << QStringLiteral("SourceKitService") << QString() << sourcekit << true;
        QTest::newRow("sourcekit-lsp") << QStringLiteral("sourcekit-lsp") << QString() << sourcekit << true;
        // The text also holds "dart", which the next row's more general sentence is for. Were that
        // rule asked first, the analyzer would lose its own sentence and its rating.
        QTest::newRow("earlier rule wins")
            << QStringLiteral("dartaotruntime") << QStringLiteral("dartaotruntime analysis_server.dart.snapshot")
            << QStringLiteral("Dart analyzer of an editor or agent. It starts again when needed.") << true;
        QTest::newRow("flutter tool") << QStringLiteral("dart") << QStringLiteral("dart flutter_tools.snapshot test")
                                      << QStringLiteral("Dart or Flutter tool, usually a test run or a build.")
                                      << false;
        // The words looked for may stand anywhere in the text, also in the middle of a hyphenated
        // name.
        QTest::newRow("inside longer words")
            << QStringLiteral("tracker-miner-fs-3") << QStringLiteral("/usr/libexec/tracker-miner-fs-3")
            << QStringLiteral("The desktop search, indexing your files. It settles by itself.") << false;
        QTest::newRow("the display server") << QStringLiteral("Xorg") << QStringLiteral("/usr/lib/xorg/Xorg :0")
                                            << QStringLiteral("Part of the desktop.") << false;
        QTest::newRow("clangd") << QStringLiteral("clangd") << QString()
                                << QStringLiteral("A running Swift or C build.") << false;
        // Here the folder .codex decides, not the program. node may be stopped as a TypeScript
        // server, but not under this rule.
        QTest::newRow("codex in a path") << QStringLiteral("node") << QStringLiteral("node /home/u/.codex/bin/x")
                                         << QStringLiteral("Codex or ChatGPT: the app or a coding session.") << false;
        QTest::newRow("own programs") << QStringLiteral("brummholt-mcp") << QString()
                                      << QStringLiteral("Tavrin itself.") << false;
        // java again, this time not stoppable: the name alone does not earn the rating it has with
        // the Gradle daemon.
        QTest::newRow("search server") << QStringLiteral("java")
                                       << QStringLiteral("java -Des.path.home=/x elasticsearch")
                                       << QStringLiteral("A search server, probably from a project’s local stack.")
                                       << false;
        // The package rows are never stoppable, for the reason the sentence itself gives.
        const QString packages = QStringLiteral(
            "Installing or updating programs. Let it finish; stopping it can leave packages half installed.");
        const QString ssh = QStringLiteral("An SSH connection to another machine. Stopping it ends that session.");
        QTest::newRow("apt-get") << QStringLiteral("apt-get") << QStringLiteral("apt-get -y upgrade") << packages
                                 << false;
        // The text names both sudo and apt. The package sentence has to win, since it carries the
        // warning; the plain sudo sentence is left for commands such as the "make install" further
        // down.
        QTest::newRow("apt under sudo") << QStringLiteral("sudo") << QStringLiteral("sudo apt install curl") << packages
                                        << false;
        // The name "http" tells nothing, so the apt folder in the path has to identify it.
        QTest::newRow("apt fetcher") << QStringLiteral("http") << QStringLiteral("/usr/lib/apt/methods/http")
                                     << packages << false;
        QTest::newRow("dpkg") << QStringLiteral("dpkg") << QStringLiteral("/usr/bin/dpkg --configure -a") << packages
                              << false;
        // Flatpak has its own sentence, although it installs and updates as well.
        QTest::newRow("flatpak update") << QStringLiteral("flatpak") << QStringLiteral("flatpak update -y")
                                        << QStringLiteral("Flatpak installing or updating apps. It settles by itself.")
                                        << false;
        QTest::newRow("sudo") << QStringLiteral("sudo") << QStringLiteral("sudo make install")
                              << QStringLiteral("A command running with administrator rights.") << false;
        QTest::newRow("systemctl") << QStringLiteral("systemctl") << QStringLiteral("systemctl --user restart pipewire")
                                   << QStringLiteral(
                                          "A service command (systemctl), waiting for a service to start or stop.")
                                   << false;
        QTest::newRow("gsettings") << QStringLiteral("gsettings") << QStringLiteral("gsettings monitor org.gnome")
                                   << QStringLiteral("The desktop’s settings service. It settles by itself.") << false;
        QTest::newRow("secret-tool") << QStringLiteral("secret-tool") << QStringLiteral("secret-tool lookup service x")
                                     << QStringLiteral("The login keyring, which keeps your apps’ passwords.") << false;
        // "ssh" is part of this name, yet the agent must not be described as a connection that
        // ends when stopped.
        QTest::newRow("ssh agent") << QStringLiteral("ssh-agent") << QStringLiteral("/usr/bin/ssh-agent -s")
                                   << QStringLiteral("SSH agent: keeps your unlocked keys for new connections.")
                                   << false;
        // The remote command names git, but the process is still the connection.
        QTest::newRow("ssh for git") << QStringLiteral("ssh")
                                     << QStringLiteral("/usr/bin/ssh git@github.com git-receive-pack 'a.git'") << ssh
                                     << false;
        // The name is enough when the command line could not be had.
        QTest::newRow("ssh without command line") << QStringLiteral("ssh") << QString() << ssh << false;
    }
    void explain()
    {
        QFETCH(QString, name);
        QFETCH(QString, command);
        QFETCH(QString, what);
        QFETCH(bool, stoppable);
        // Both fields are compared at once, so a right sentence with a wrong rating fails too.
        QCOMPARE(ProcessExplainer::explain(name, command),
                 std::optional(ProcessExplainer::Explanation{what, stoppable}));
    }

    void nothingToSay()
    {
        // An ordinary server script under node matches no rule. The empty optional keeps "unknown"
        // apart from "known, but not to be stopped".
        QCOMPARE(ProcessExplainer::explain(QStringLiteral("node"), QStringLiteral("node /w/shop/server.js")),
                 std::optional<ProcessExplainer::Explanation>());
        // A mail program is the user's own, whatever service names its name holds.
        QCOMPARE(ProcessExplainer::explain(QStringLiteral("thunderbird"),
                                           QStringLiteral("/usr/lib/thunderbird/thunderbird")),
                 std::optional<ProcessExplainer::Explanation>());
        // An empty command line searches the name and one blank only.
        QCOMPARE(ProcessExplainer::explain(QStringLiteral("vite"), QString()),
                 std::optional<ProcessExplainer::Explanation>());
    }
};

TAVRIN_TEST(ProcessExplainerTest)
#include "ProcessExplainerTest.moc"
