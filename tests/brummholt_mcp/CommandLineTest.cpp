/*
 * Runs the server with one argument list and environment per row and compares the exit code,
 * standard output and standard error in full. The rows cover three outcomes: a start or --version
 * ends with 0, an argument the server cannot place ends with 2, and a cloudflare subcommand with
 * missing or malformed parts ends with 1. A successful start is recognised by its ready line,
 * which names the folders or the domain in use.
 */
#include "tests/brummholt_mcp/ServerProcess.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class CommandLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startAndOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("standardOutput");
        QTest::addColumn<QByteArray>("standardError");
        const QByteArray home = test::homeDir().toUtf8();
        // --version ends the reading of options: the root before it has no effect, and the unknown
        // --bogus after it is not reported.
        QTest::newRow("version") << QStringList{"--root", "/x", "--version", "--bogus"} << QStringList() << 0
                                 << QByteArray(TAVRIN_TEST_VERSION "\n") << QByteArray();
        // A leading ~ becomes the home folder, while /b/../c is kept as written; the roots stay in
        // the order given.
        QTest::newRow("two roots") << QStringList{"--root", "~/a", "--root", "/b/../c"} << QStringList() << 0
                                   << QByteArray() << "[brummholt-mcp] ready (" + home + "/a, /b/../c)\n";
        // The tests' builds are development builds: the server reads what `make run`'s program keeps.
        QTest::newRow("default domain") << QStringList() << QStringList{"BRUMMHOLT_DOMAIN"} << 0 << QByteArray()
                                        << QByteArray(
                                               "[brummholt-mcp] ready (watched folders from org.tavrin.Tavrin.dev)\n");
        // The second --domain beats both the first and the environment. The closing --root has no
        // value and is dropped, so the server still takes its folders from the domain.
        QTest::newRow("domain from environment, last option wins")
            << QStringList{"--domain", "a.b", "--domain", "c.d", "--root"} << QStringList{"BRUMMHOLT_DOMAIN=e.f"} << 0
            << QByteArray() << QByteArray("[brummholt-mcp] ready (watched folders from c.d)\n");
        QTest::newRow("domain last is ignored")
            << QStringList{"--domain"} << QStringList{"BRUMMHOLT_DOMAIN=e.f"} << 0 << QByteArray()
            << QByteArray("[brummholt-mcp] ready (watched folders from e.f)\n");
        // The word after --root is taken as its value even if it looks like an option, so no
        // version is printed.
        QTest::newRow("root named --version") << QStringList{"--root", "--version"} << QStringList() << 0
                                              << QByteArray() << QByteArray("[brummholt-mcp] ready (--version)\n");
        QTest::newRow("unknown option") << QStringList{"serve"} << QStringList() << 2 << QByteArray()
                                        << QByteArray("[brummholt-mcp] unknown option serve\n");
        // cloudflare selects its mode only as the first argument; after an option it is an unknown
        // one.
        QTest::newRow("cloudflare after options")
            << QStringList{"--root", "/x", "cloudflare", "scan"} << QStringList() << 2 << QByteArray()
            << QByteArray("[brummholt-mcp] unknown option cloudflare\n");
        QTest::newRow("cloudflare without subcommand")
            << QStringList{"cloudflare"} << QStringList() << 2 << QByteArray()
            << QByteArray("cloudflare scan | cloudflare zone <zone> <name> | cloudflare act <zone> <action> | "
                          "cloudflare errors <zone>\n");
        // The missing name is reported before the zone is looked at, so z1 does not bring up the
        // "no zone id" message.
        QTest::newRow("zone without name") << QStringList{"cloudflare", "zone", "z1"} << QStringList() << 1
                                           << QByteArray() << QByteArray("Cloudflare: zone and name missing\n");
        QTest::newRow("act usage")
            << QStringList{"cloudflare", "act", "z1"} << QStringList() << 1 << QByteArray()
            << QByteArray("Cloudflare: act <zone> scanner-on|scanner-off|bot-on|bot-off|setting:<key>=<value>\n");
        // Without the equals sign the action is not recognised at all, which is a different
        // message from the one for a key and value that may not be set.
        QTest::newRow("setting without =")
            << QStringList{"cloudflare", "act", "z1", "setting:min_tls_version"} << QStringList() << 1 << QByteArray()
            << QByteArray("Cloudflare: unknown action setting:min_tls_version\n");
        QTest::newRow("errors without zone") << QStringList{"cloudflare", "errors"} << QStringList() << 1
                                             << QByteArray() << QByteArray("Cloudflare: zone missing\n");
    }
    void startAndOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, standardOutput);
        QFETCH(QByteArray, standardError);
        const auto run = test::runServer(arguments, QByteArray(), environment);
        QCOMPARE(run.exitCode, exitCode);
        // Compared in full, so a ready line printed here and not on standard error would fail the
        // rows that expect no output.
        QCOMPARE(run.lines.join('\n') + (run.lines.isEmpty() ? "" : "\n"), standardOutput);
        QCOMPARE(run.standardError, standardError);
    }
};

TAVRIN_TEST(CommandLineTest)
#include "CommandLineTest.moc"
