/*
 * Checks how the JSON files of a fleet folder become a FleetReport, and how its machines are
 * rated, summed up and linked to. Most tests hand small JSON texts to FleetStatus directly; one
 * loads a whole folder, and one puts a fake "tailscale" program in place to look up a name. Health
 * values and reachability come from two separate files and meet under the machine's name. Values
 * of the wrong JSON type are expected to count as missing, not to fail the report.
 */
#include "Tavrin/Hygiene/FleetStatus.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// Parses a report that should hold exactly one machine, which is why the tests use the same key
// "m" in both texts. Without a report, or with another number of machines, it returns a default
// FleetMachine, so front() is not called on an empty list.
FleetMachine only(const QByteArray& health, const QByteArray& deliveries = "{}")
{
    const std::optional<FleetReport> report = FleetStatus::parse(health, deliveries, std::nullopt);
    return report && report->machines.size() == 1 ? report->machines.front() : FleetMachine{};
}

// Gives "name:level" in the report's own order, so comparing the list checks the sorting as well
// as the levels.
QStringList names(const FleetReport& report)
{
    QStringList found;
    for (const FleetMachine& m : report.machines)
        found.append(m.name + u':' + toString(m.level()));
    return found;
}

} // namespace

class FleetStatusTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadOfAFleetFolder()
    {
        QTemporaryDir folder;
        QVERIFY(!FleetStatus::load(folder.path())); // no health file, no report
        // Between them the files cover a machine with a full disk, one with security problems, one
        // known only from the deliveries, and the one that brain.json names as its own.
        test::writeFile(folder.filePath(QStringLiteral("health.json")),
                        R"j({"mini":{"disk":{"volumes":[{"free_gb":245.4,"used_pct":89.5}]}},)j"
                        R"j("brainbox":{"os":"Debian 12"},)j"
                        R"j("air":{"security":{"filevault":false,"firewall":false,"reboot_required":true}}})j");
        test::writeFile(folder.filePath(QStringLiteral("deliveries.json")),
                        R"j({"mini":{"online":true,"checked":"2025-03-01T12:00:00Z"},)j"
                        R"j("pi":{"online":false,"checked":"2025-03-02T08:00:00Z"},)j"
                        R"j("brainbox":{"online":true}})j");
        test::writeFile(folder.filePath(QStringLiteral("brain.json")),
                        "{\"machine\":\"brainbox\",\"url\":\"http://100.64.0.7:8080\"}");
        const std::optional<FleetReport> report = FleetStatus::load(folder.path());
        QVERIFY(report);
        // Mini stands before air, so the order is by level and not by name. Brainbox has entries
        // in both files but is not listed; its name is found in own instead.
        QCOMPARE(names(*report),
                 (QStringList{QStringLiteral("mini:critical"), QStringLiteral("air:attention"),
                              QStringLiteral("pi:unknown")}));
        QCOMPARE(report->own, std::optional(QStringLiteral("brainbox")));
        QCOMPARE(report->brain, std::optional(QUrl(QStringLiteral("http://100.64.0.7:8080"))));
        // Mini and pi were checked at different times, and the report carries the later of the
        // two.
        QCOMPARE(report->checkedAt, std::optional(QDateTime(QDate(2025, 3, 2), QTime(8, 0), Qt::UTC)));
        QCOMPARE(report->machines[0].summary(), QStringLiteral("245 GB free"));
        // Air has three problems: the summary names the first and counts the other two.
        QCOMPARE(report->machines[1].summary(), QStringLiteral("FileVault off +2"));
        // Pi's "checked" time is not taken as the start of its absence, so the text has no
        // "since".
        QCOMPARE(report->machines[2].summary(), QStringLiteral("Offline"));
    }

    void level_data()
    {
        QTest::addColumn<QByteArray>("health");
        QTest::addColumn<QByteArray>("deliveries");
        QTest::addColumn<QString>("level");
        // The share is rounded before it is compared: unrounded, 79.5 would lie below 80.
        QTest::newRow("79.5 rounds to 80") << QByteArray(R"j({"m":{"disk":{"volumes":[{"used_pct":79.5}]}}})j")
                                           << QByteArray("{}") << QStringLiteral("attention");
        // Being offline outweighs the disk: the last values of a machine that cannot be reached do
        // not rate it.
        QTest::newRow("offline at 95") << QByteArray(R"j({"m":{"disk":{"volumes":[{"used_pct":95}]}}})j")
                                       << QByteArray(R"j({"m":{"online":false}})j") << QStringLiteral("unknown");
        // One bad entry voids the whole list; were only the 1 skipped, the volume at 95 would
        // still raise the level.
        QTest::newRow("a volume that is no object") << QByteArray(R"j({"m":{"disk":{"volumes":[{"used_pct":95},1]}}})j")
                                                    << QByteArray("{}") << QStringLiteral("ok");
        QTest::newRow("numbers as text do not count")
            << QByteArray(R"j({"m":{"disk":{"volumes":[{"used_pct":"95"}]}}})j") << QByteArray("{}")
            << QStringLiteral("ok");
        QTest::newRow("only reachability")
            << QByteArray("{}") << QByteArray(R"j({"m":{"online":true}})j") << QStringLiteral("ok");
    }
    void level()
    {
        QFETCH(QByteArray, health);
        QFETCH(QByteArray, deliveries);
        QFETCH(QString, level);
        QCOMPARE(toString(only(health, deliveries).level()), level);
    }

    void problems_data()
    {
        QTest::addColumn<QByteArray>("security");
        QTest::addColumn<QStringList>("problems");
        // The expected order is not that of the keys, which QJsonObject sorts by name:
        // "gatekeeper" would then come before "sip". It matters because the summary shows only the
        // first problem. The switches count when false, the SSH login and the restart when true.
        QTest::newRow("all") << QByteArray(
            R"j({"filevault":false,"firewall":false,"sip":false,"gatekeeper":false,)j"
            R"j("ssh_password_login":true,"reboot_required":true,"security_updates":3})j")
                             << QStringList{QStringLiteral("FileVault off"),
                                            QStringLiteral("Firewall off"),
                                            QStringLiteral("System Integrity Protection off"),
                                            QStringLiteral("Gatekeeper off"),
                                            QStringLiteral("SSH password login on"),
                                            QStringLiteral("Restart needed"),
                                            QStringLiteral("3 security updates")};
        QTest::newRow("on and missing say nothing")
            << QByteArray(R"j({"filevault":true,"security_updates":0})j") << QStringList{};
        // "sip" is the text "false" here, not a boolean, so it reports nothing.
        QTest::newRow("one update") << QByteArray(R"j({"security_updates":1,"sip":"false"})j")
                                    << QStringList{QStringLiteral("1 security update")};
    }
    void problems()
    {
        QFETCH(QByteArray, security);
        QFETCH(QStringList, problems);
        QCOMPARE(FleetStatus::problems(QJsonDocument::fromJson(security).object()), problems);
    }

    void fields()
    {
        const FleetMachine m = only(R"j({"m":{"memory":{"swap_used_gb":1.5,"free_pct":12.5},)j"
                                    R"j("security":{"updates":["macOS 15.3","x"],"ports":[22,80]}}})j");
        QCOMPARE(m.swapGB, std::optional(1.5));
        // 12.5 is rounded up to the whole number 13, while the swap above keeps its fraction.
        QCOMPARE(m.memoryFreePercent, std::optional<qint64>(13));
        QCOMPARE(m.updates, (QStringList{QStringLiteral("macOS 15.3"), QStringLiteral("x")}));
        QCOMPARE(m.openPorts, 2);
        // A list with one entry that is no text is dropped as a whole: "a" does not survive alone.
        QCOMPARE(only(R"j({"m":{"security":{"updates":["a",1],"ports":"22"}}})j").updates, QStringList{});
    }

    void dates()
    {
        const auto read = [](const char* text) { return FleetStatus::date(QJsonValue(QString::fromUtf8(text))); };
        QCOMPARE(read("2025-03-01T12:00:00Z"), std::optional(QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC)));
        QCOMPARE(read("2025-03-01T12:00:00.250+00:00"),
                 std::optional(QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::LocalTime).toUTC()));
        // A day without a time is no date here, and neither is a number.
        QCOMPARE(read("2025-03-01"), std::optional<QDateTime>());
        QCOMPARE(FleetStatus::date(QJsonValue(5)), std::optional<QDateTime>());
    }

    void sizes()
    {
        // The unit is chosen before rounding: 999.6 is below 1000 and stays in GB, though it is
        // then shown as 1000. From 1000 on the value is divided by 1000, so 1540 gives 1.54 and is
        // shown as 1.5 TB.
        QCOMPARE(FleetText::gb(999.6), QStringLiteral("1000 GB"));
        QCOMPARE(FleetText::gb(1000), QStringLiteral("1.0 TB"));
        QCOMPARE(FleetText::gb(1540), QStringLiteral("1.5 TB"));
        QCOMPARE(FleetText::gb(245.4), QStringLiteral("245 GB"));
    }

    void summaryOfAnOfflineMachine()
    {
        FleetMachine m;
        m.online = false;
        m.offlineSince = QDateTime(QDate(2025, 3, 3), QTime(12, 0), Qt::UTC);
        m.freeGB = 1540;
        m.problems = {QStringLiteral("FileVault off"), QStringLiteral("a"), QStringLiteral("b")};
        // The day is formatted by FleetText::day on both sides, so the test does not fix its
        // format. Reachability comes first, then space, then problems.
        QCOMPARE(m.summary(),
                 QStringLiteral("Offline since ") + FleetText::day(*m.offlineSince)
                     + QStringLiteral(" · 1.5 TB free · FileVault off +2"));
        QCOMPARE(FleetMachine{}.summary(), QStringLiteral("No values yet"));
    }

    void controlRoomAddress()
    {
        // Peers "a" and "b" share an address, but "a" has no name, so the search must go on to
        // "b". "c" is no object and must not end the search. The names carry a closing dot, which
        // is expected to be cut off.
        const QByteArray status =
            R"j({"Self":{"TailscaleIPs":["100.64.0.1"],"DNSName":"me.tail.net."},)j"
            R"j("Peer":{"a":{"TailscaleIPs":["100.64.0.7"],"DNSName":""},"b":{"TailscaleIPs":["100.64.0.7"],"DNSName":"brain.tail.net."},)j"
            R"j("c":"nothing"}})j";
        QCOMPARE(FleetStatus::dnsName(status, QStringLiteral("100.64.0.7")),
                 std::optional(QStringLiteral("brain.tail.net")));
        QCOMPARE(FleetStatus::dnsName(status, QStringLiteral("100.64.0.1")),
                 std::optional(QStringLiteral("me.tail.net")));
        QCOMPARE(FleetStatus::dnsName(status, QStringLiteral("brain.local")), std::optional<QString>());
        QCOMPARE(FleetStatus::dnsName("not json", QStringLiteral("x")), std::optional<QString>());

        QTemporaryDir tools;
        const QString fake = tools.filePath(QStringLiteral("tailscale"));
        // The script prints the status word for word: the single quotes hold because the JSON
        // contains none, and '%s' keeps printf from reading it as a format.
        test::writeFile(fake, "#!/bin/sh\nprintf '%s' '" + status + "'\n");
        QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("TAVRIN_TOOL_PATH", tools.path().toUtf8());
        const QUrl brain(QStringLiteral("http://100.64.0.7:8080"));
        // With a name found, the link uses https and drops the port. The brain.local address below
        // has no entry in the status, so it keeps its own scheme and port and only gains the path.
        QCOMPARE(FleetStatus::leitstandURL(brain),
                 std::optional(QUrl(QStringLiteral("https://brain.tail.net/dashboard"))));
        QCOMPARE(FleetStatus::leitstandURL(QUrl(QStringLiteral("http://brain.local:8080"))),
                 std::optional(QUrl(QStringLiteral("http://brain.local:8080/dashboard"))));
        QFile::remove(fake); // without the tool, the brain's own address
        QCOMPARE(FleetStatus::leitstandURL(brain),
                 std::optional(QUrl(QStringLiteral("http://100.64.0.7:8080/dashboard"))));
        QCOMPARE(FleetStatus::leitstandURL(std::nullopt), std::optional<QUrl>());
        // The environment belongs to the whole process, so the variable would otherwise reach
        // tests that run after this one.
        qunsetenv("TAVRIN_TOOL_PATH");
    }
};

TAVRIN_TEST(FleetStatusTest)
#include "FleetStatusTest.moc"
