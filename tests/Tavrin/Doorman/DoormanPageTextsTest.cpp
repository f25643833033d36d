/*
 * Checks the texts and small decisions behind a project's page: the evening entry it shows,
 * whether saving is offered, the lines for running processes and the sentence about a twin. The
 * functions get their data, the present time and the time zone as arguments, so no store or real
 * process is involved. Most tests are tables whose columns hold whole entries, servers or
 * containers. Those types are registered with Qt's meta-type system, and the helpers above the
 * class keep the rows short.
 */
#include "Tavrin/Doorman/DoormanPageTexts.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// The texts end in "Z", so the parsed times are in UTC and do not shift with the machine's time
// zone.
QDateTime utc(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

const QDateTime pageNow = utc(QStringLiteral("2025-03-10T12:00:00Z"));

// An empty optional means that the count is unknown, which differs from a known 0; servers has no
// such state.
Feierabend::Entry pageEntry(const QString& path, std::optional<qint64> uncommitted, std::optional<qint64> unpushed,
                            std::optional<qint64> stashes, qint64 servers)
{
    return {QUuid::createUuid(), QStringLiteral("harbor"), path, uncommitted, unpushed, stashes, servers};
}

} // namespace

// These declarations belong at global scope, after the types are known and before the test tables
// use them as columns.
Q_DECLARE_METATYPE(std::vector<DoormanPageTexts::ProcessLine>)
Q_DECLARE_METATYPE(Feierabend::Entry)
Q_DECLARE_METATYPE(std::vector<Abraeumer::Server>)
Q_DECLARE_METATYPE(std::vector<Abraeumer::Container>)

class DoormanPageTextsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unsavedEntry_data()
    {
        QTest::addColumn<QString>("reportAt");
        QTest::addColumn<QString>("entryPath");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("found");
        const QString path = QStringLiteral("/work/projects/harbor");
        QTest::newRow("tonight's report lists it") << QStringLiteral("2025-03-10T08:00:00Z") << path << true << true;
        // The calendar day decides, not the age: this report is only 18 hours old at noon on 10
        // March, but it was made on 9 March.
        QTest::newRow("yesterday's report is ignored")
            << QStringLiteral("2025-03-09T18:00:00Z") << path << true << false;
        // Paths are compared as plain text, so a trailing slash alone prevents the match.
        QTest::newRow("a path with a trailing slash is another")
            << QStringLiteral("2025-03-10T08:00:00Z") << path + u'/' << true << false;
        QTest::newRow("an entry with all saved is not open")
            << QStringLiteral("2025-03-10T08:00:00Z") << path << false << false;
    }
    void unsavedEntry()
    {
        QFETCH(QString, reportAt);
        QFETCH(QString, entryPath);
        QFETCH(bool, open);
        QFETCH(bool, found);
        Feierabend::Report report;
        report.at = utc(reportAt);
        // The open entry has 3 uncommitted files, 2 unpushed commits, no stash and 1 server; the
        // other has four known zeros.
        report.entries.push_back(open ? pageEntry(entryPath, 3, 2, 0, 1) : pageEntry(entryPath, 0, 0, 0, 0));
        // The path asked for is fixed while the report's path varies by row. The zone is passed in
        // because it decides where the day begins.
        const auto entry = DoormanPageTexts::unsavedEntry(report, QStringLiteral("/work/projects/harbor"), pageNow,
                                                          QTimeZone::utc());
        QCOMPARE(entry.has_value(), found);
        // Without a report there is no entry, whatever path is asked for.
        QVERIFY(!DoormanPageTexts::unsavedEntry(std::nullopt, entryPath, pageNow, QTimeZone::utc()));
    }

    void offersSave_data()
    {
        QTest::addColumn<Feierabend::Entry>("entry");
        QTest::addColumn<bool>("expected");
        const QString path = QStringLiteral("/p");
        QTest::newRow("uncommitted files") << pageEntry(path, 3, 0, 0, 0) << true;
        QTest::newRow("unpushed commits") << pageEntry(path, 0, 2, 0, 0) << true;
        // A stash or a running server does not bring up the offer; uncommitted files or unpushed
        // commits do.
        QTest::newRow("stashes only") << pageEntry(path, 0, 0, 1, 0) << false;
        QTest::newRow("servers only") << pageEntry(path, 0, 0, 0, 2) << false;
        // Unknown counts are not taken as work to save.
        QTest::newRow("both unknown") << pageEntry(path, std::nullopt, std::nullopt, 0, 0) << false;
    }
    void offersSave()
    {
        QFETCH(Feierabend::Entry, entry);
        QFETCH(bool, expected);
        QCOMPARE(DoormanPageTexts::offersSave(entry), expected);
    }

    void runningLines_data()
    {
        using Line = DoormanPageTexts::ProcessLine;
        QTest::addColumn<std::vector<Abraeumer::Server>>("servers");
        QTest::addColumn<std::vector<Abraeumer::Container>>("containers");
        QTest::addColumn<std::vector<Line>>("expected");
        const Abraeumer::Server vite{
            41, QStringLiteral("vite"), {3000, 5173}, QStringLiteral("/p"), QStringLiteral("p")};
        const Abraeumer::Server bare{42, QStringLiteral("node"), {}, QStringLiteral("/p"), QStringLiteral("p")};
        const Abraeumer::Container db{QStringLiteral("c1"), QStringLiteral("db"), QStringLiteral("/p"),
                                      QStringLiteral("p")};
        const Abraeumer::Container cache{QStringLiteral("c2"), QStringLiteral("cache"), QStringLiteral("/p"),
                                         QStringLiteral("p")};
        // The line's id is "pid-" plus the process number. That id is in the set of things being
        // stopped, so the button text changes to "Stopping…".
        QTest::newRow("a server with ports, being stopped")
            << std::vector{vite} << std::vector<Abraeumer::Container>()
            << std::vector<Line>{{u"pid-41"_qs, u"vite :3000 :5173"_qs, u"Stopping…"_qs}};
        // The blank after the name stays when there are no ports, so the expected text ends in a
        // space.
        QTest::newRow("a server without ports") << std::vector{bare} << std::vector<Abraeumer::Container>()
                                                << std::vector<Line>{{u"pid-42"_qs, u"node "_qs, u"Stop"_qs}};
        // Containers share a single line whose id is "docker", not the container's own id.
        QTest::newRow("one container by name") << std::vector<Abraeumer::Server>() << std::vector{db}
                                               << std::vector<Line>{{u"docker"_qs, u"Docker: db"_qs, u"Stop"_qs}};
        // A single container is shown by name; two are shown as a count.
        QTest::newRow("two containers counted")
            << std::vector<Abraeumer::Server>() << std::vector{db, cache}
            << std::vector<Line>{{u"docker"_qs, u"Docker: 2 containers"_qs, u"Stop"_qs}};
        QTest::newRow("nothing") << std::vector<Abraeumer::Server>() << std::vector<Abraeumer::Container>()
                                 << std::vector<Line>();
    }
    void runningLines()
    {
        QFETCH(std::vector<Abraeumer::Server>, servers);
        QFETCH(std::vector<Abraeumer::Container>, containers);
        QFETCH(std::vector<DoormanPageTexts::ProcessLine>, expected);
        // A container being stopped still reads "Stop".
        const QSet<QString> stopping{u"pid-41"_qs, u"c1"_qs};
        QCOMPARE(DoormanPageTexts::runningLines(servers, containers, stopping), expected);
    }

    void twinText()
    {
        // Only the other project's name and the reason are filled in, as the sentence uses nothing
        // else from the match.
        Doorman::Match match;
        match.otherName = QStringLiteral("Harbor");
        match.reason = QStringLiteral("similar description");
        QCOMPARE(DoormanPageTexts::twinText(match),
                 QStringLiteral("You already almost have this in Harbor (similar description)."));
    }
};

TAVRIN_TEST(DoormanPageTextsTest)
#include "DoormanPageTextsTest.moc"
