// The Cloudflare list's rows: the lines without a snapshot, the zone and Worker lines, the
// Worker toggle, what stands out, the footer and the first route.

#include "Tavrin/Cloudflare/Views/CloudflareListRows.h"
#include "Tavrin/MainWindow/MainRoute.h"

#include "tests/Tavrin/Cloudflare/CloudflareRig.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Checks how CloudflareListRows turns the account's state into list rows, single lines and routes.
// The row tests work on a CloudflareRig, filled either by a scan that runs the helper or by a
// snapshot written to the store file and loaded from there. The line and footer tests call the
// formatting functions directly with values built in place and need no rig. Rows are compared by
// title, key and route, and the time is passed in as an argument.
QStringList titles(const std::vector<ListRow>& rows)
{
    QStringList found;
    for (const ListRow& row : rows)
        found << row.title;
    return found;
}

// Names are padded to two digits, w00, w01 and so on, so that order by name and order by number
// agree up to 100 Workers. A count of 0 leaves a snapshot with just its time, its 7 days and its
// token source, which is all footer() needs.
Cloudflare::Snapshot withWorkers(int count)
{
    Cloudflare::Snapshot snapshot;
    snapshot.at = QDateTime::currentDateTimeUtc();
    snapshot.days = 7;
    snapshot.tokenSource = QStringLiteral("verwahrix");
    for (int at = 0; at < count; ++at)
        snapshot.workers.push_back({.name = QStringLiteral("w%1").arg(at, 2, 10, QLatin1Char('0')), .requests = 10});
    return snapshot;
}

} // namespace

class CloudflareListRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutSnapshot_data()
    {
        QTest::addColumn<QByteArray>("script"); // empty: no scan
        QTest::addColumn<QString>("line");
        QTest::newRow("not read yet")
            << QByteArray()
            << "Not read yet. For this Tavrin needs your Wrangler login, a token in Verwahrix or one kept on this "
               "desktop.";
        // The helper's standard error becomes the row's title, without its line end.
        QTest::newRow("the scan's error") << QByteArray("echo 'no token' >&2\nexit 1\n") << "no token";
        // Exit status 0 is not enough: this script writes no snapshot, and that gets a sentence of
        // its own.
        QTest::newRow("a scan that left nothing readable")
            << QByteArray("exit 0\n") << "The scan left no snapshot that can be read.";
    }
    void withoutSnapshot()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, line);
        CloudflareRig rig;
        // The script has to be in place before scan() runs it. Without one nothing is scanned, and
        // the row shows the state before any reading.
        if (!script.isEmpty()) {
            rig.helperScript(script);
            rig.scan();
        }
        const auto rows = CloudflareListRows::rows(*rig.cloudflare, false, QDateTime::currentDateTimeUtc());
        // The page where a token is kept is reachable before any reading.
        QCOMPARE(titles(rows), (QStringList{line, "Access from this desktop"}));
        QCOMPARE(rows.back().route, MainRoute::of(RouteKind::CloudflareAbout));
        // The access row does carry a route, but firstRoute() does not fall back to it.
        QCOMPARE(CloudflareListRows::firstRoute(*rig.cloudflare), std::nullopt);
    }

    void zoneLine_data()
    {
        QTest::addColumn<qint64>("requests");
        QTest::addColumn<qint64>("errors");
        QTest::addColumn<QString>("line");
        // Without requests there is no share to work out, so words stand in for a percentage.
        QTest::newRow("no requests, some errors") << qint64(0) << qint64(5) << "0 requests · hardly any errors";
        // 50 of 100,000 is 0.0005, below the limit of 0.001, so the line has words and no figure.
        QTest::newRow("share below a thousandth")
            << qint64(100000) << qint64(50) << "100K requests · hardly any errors";
        // 1 of 1,000 is 0.001: the limit itself already gets a figure.
        QTest::newRow("exactly a thousandth") << qint64(1000) << qint64(1) << "1,000 requests · 0.1% errors";
        // The error part falls away entirely, whereas a Worker's line says "no errors".
        QTest::newRow("no errors") << qint64(1000) << qint64(0) << "1,000 requests";
    }
    void zoneLine()
    {
        QFETCH(qint64, requests);
        QFETCH(qint64, errors);
        QFETCH(QString, line);
        QCOMPARE(CloudflareListRows::zoneLine(
                     {.name = QStringLiteral("a.example"), .requests = requests, .serverErrors = errors}),
                 line);
    }

    void workerLine_data()
    {
        QTest::addColumn<qint64>("requests");
        QTest::addColumn<qint64>("errors");
        QTest::addColumn<QString>("line");
        QTest::newRow("no errors") << qint64(99) << qint64(0) << "99 calls · no errors";
        // Unlike the zone line, this one writes a share of 0.0% when there are errors but no
        // calls.
        QTest::newRow("errors without calls") << qint64(0) << qint64(3) << "0 calls · 0.0% errors";
        QTest::newRow("a twentieth") << qint64(100) << qint64(5) << "100 calls · 5.0% errors";
    }
    void workerLine()
    {
        QFETCH(qint64, requests);
        QFETCH(qint64, errors);
        QFETCH(QString, line);
        QCOMPARE(CloudflareListRows::workerLine({.name = QStringLiteral("w"), .requests = requests, .errors = errors}),
                 line);
    }

    void workersToggle_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("toggle"); // empty: none
        // Twelve is the most a collapsed list shows, so exactly twelve need no toggle.
        QTest::newRow("twelve") << 12 << false << 12 << "";
        // The link names the full count, 13, and not the one Worker that is hidden.
        QTest::newRow("thirteen, collapsed") << 13 << false << 12 << "All 13 Workers";
        QTest::newRow("thirteen, all") << 13 << true << 13 << "Fewer";
    }
    void workersToggle()
    {
        QFETCH(int, count);
        QFETCH(bool, all);
        QFETCH(int, shown);
        QFETCH(QString, toggle);
        CloudflareRig rig;
        // Goes through the store file without running the helper: loadCloudflare() can find the
        // snapshot only if it was written first.
        QVERIFY(Cloudflare::write(CloudflareStore::snapshotFile(), withWorkers(count)));
        rig.cloudflare->loadCloudflare();
        const auto rows = CloudflareListRows::rows(*rig.cloudflare, all, QDateTime::currentDateTimeUtc());
        // Worker rows are told by their key prefix. The toggle's key must not share it, or the
        // collapsed list would count 13 here instead of 12.
        const auto workers = std::count_if(
            rows.begin(), rows.end(), [](const ListRow& row) { return row.key.startsWith(QLatin1String("worker:")); });
        QCOMPARE(workers, shown);
        const auto link = std::find_if(rows.begin(), rows.end(), [](const ListRow& row) {
            return row.key == CloudflareListRows::workersToggleKey();
        });
        // A missing toggle reads as an empty title, which is what the row with twelve Workers
        // expects.
        QCOMPARE(link == rows.end() ? QString() : link->title, toggle);
    }

    void overviewOfTheFakeAccount()
    {
        CloudflareRig rig;
        // No script is set here, so the scan reads the rig's own account.
        rig.scan();
        const auto rows = CloudflareListRows::rows(*rig.cloudflare, false, QDateTime::currentDateTimeUtc());
        const QStringList shown = titles(rows);
        QCOMPARE(shown.front(), "What Cloudflare does for you");
        QVERIFY(shown.contains(QStringLiteral("Stands out")));
        // This account has findings, but nothing was changed in it, so the heading for changes has
        // to be absent.
        QVERIFY(!shown.contains(QStringLiteral("Just changed")));
        QVERIFY(shown.indexOf(QStringLiteral("Domains")) < shown.indexOf(QStringLiteral("shop.example")));
        QVERIFY(shown.indexOf(QStringLiteral("Workers")) < shown.indexOf(QStringLiteral("api")));
        QVERIFY(shown.back().endsWith(QStringLiteral("Access with your API token (Verwahrix or this desktop’s "
                                                     "keyring). Tavrin changes nothing in Cloudflare without your "
                                                     "click.")));
        const auto& finding = rig.cloudflare->findings().front();
        // The list opens on the first finding, so the order of findings() decides which page comes
        // up. Here that is a zone page, whose route is "cf:zone:" and the zone's id.
        QCOMPARE(CloudflareListRows::firstRoute(*rig.cloudflare), CloudflareListRows::route(finding));
        QCOMPARE(CloudflareListRows::route(finding), "cf:zone:" + shopZone().id);
    }

    void footer_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QString>("end");
        QTest::newRow("wrangler, no problems")
            << "wrangler" << QStringList()
            << "Read access through your Wrangler login. Tavrin changes nothing in Cloudflare without your click.";
        // The problems are joined by semicolons and follow the last sentence. With an empty list
        // the whole "Unreadable" part is absent, as the row before shows by ending on "click."
        QTest::newRow("two problems") << "verwahrix" << QStringList{"Pages: 403", "DNS of a.example: 429"}
                                      << "without your click. Unreadable: Pages: 403; DNS of a.example: 429";
    }
    void footer()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, problems);
        QFETCH(QString, end);
        // Workers play no part in the footer, so none are made.
        Cloudflare::Snapshot snapshot = withWorkers(0);
        snapshot.tokenSource = source;
        snapshot.problems = std::vector<QString>(problems.begin(), problems.end());
        // The present is passed in as 10,800 seconds after the reading, so "3 hours ago" does not
        // depend on the clock.
        const QString text = CloudflareListRows::footer(snapshot, snapshot.at.addSecs(3 * 3600));
        // Start and end are checked apart, so a row holds only the part that differs. The full
        // text goes into the message when a check fails.
        QVERIFY2(text.startsWith(QLatin1String("Last 7 days, read 3 hours ago. ")), qPrintable(text));
        QVERIFY2(text.endsWith(end), qPrintable(text));
    }
};

TAVRIN_TEST(CloudflareListRowsTest)
#include "CloudflareListRowsTest.moc"
