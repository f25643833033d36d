/*
 * Checks the reading of two kinds of project data: the nearest open goal from a JSON file, and the
 * hostnames a project folder serves according to its CNAME and wrangler.toml. The goal tests write
 * a file whose entries name a project folder and compare text and due day as one string. Due days
 * are also tested without a file, in several time zones, because a stored moment has to name the
 * same day wherever it is read. The host tests write each file only when the row has content for
 * it, and a last one hands JSON text straight to the search for patterns.
 */
#include "portfolio-library/GoalsFile.h"
#include "portfolio-library/ServedHosts.h"

#include "common/Locations.h"
#include "tests/support/HostilePlace.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

class GoalsAndHostsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void goalsFileName()
    {
        // The release identifier gives the plain file name; another one is appended with its
        // capitals kept.
        QCOMPARE(GoalsFile::url(locations::releaseBundleIdentifier()), locations::supportDir() + "/goals.json");
        QCOMPARE(GoalsFile::url("org.example.Test"), locations::supportDir() + "/goals-org.example.Test.json");
    }

    void nearestOpen_data()
    {
        QTest::addColumn<QByteArray>("goals");
        QTest::addColumn<QString>("expected"); // "text @ due day" or "none"
        // PROJECT stands for a path that exists only once the test has made its temporary folder;
        // nearestOpen() fills it in.
        const QByteArray p = "\"projects\":[\"PROJECT\"]";
        // The later goal stands first in the file, so the due date has to decide and not the
        // position. The extra id is ignored.
        QTest::newRow("earliest open") << QByteArray("[{\"text\":\"late\",\"due\":\"2025-07-01T00:00:00Z\"," + p
                                                     + "},"
                                                       "{\"text\":\"early\",\"due\":\"2025-06-01T00:00:00Z\","
                                                     + p + ",\"id\":\"x\"}]")
                                       << "early @ 2025-06-01";
        // The reached goal has the earlier date and would win if reachedAt were ignored. A
        // reachedAt of null means the goal is still open.
        QTest::newRow("reached goal skipped") << QByteArray(
            "[{\"text\":\"done\",\"due\":\"2025-01-01T00:00:00Z\",\"reachedAt\":\"2025-01-02T00:00:00Z\"," + p
            + "},"
              "{\"text\":\"open\",\"due\":\"2025-06-01T00:00:00Z\","
            + p + ",\"reachedAt\":null}]") << "open @ 2025-06-01";
        // With equal dates the goal that stands first in the file is kept.
        QTest::newRow("tie keeps file order") << QByteArray("[{\"text\":\"first\",\"due\":\"2025-06-01T00:00:00Z\"," + p
                                                            + "},"
                                                              "{\"text\":\"second\",\"due\":\"2025-06-01T00:00:00Z\","
                                                            + p + "}]")
                                              << "first @ 2025-06-01";
        // A local midnight written in Berlin names the same day read in New York.
        QTest::newRow("Berlin midnight of an older file")
            << QByteArray("[{\"text\":\"t\",\"due\":\"2025-05-31T22:00:00Z\"," + p + "}]") << "t @ 2025-06-01";
        QTest::newRow("a day alone") << QByteArray("[{\"text\":\"t\",\"due\":\"2027-03-01\"," + p + "}]")
                                     << "t @ 2027-03-01";
        // The goal without a due date is dropped by itself; the list around it stays readable.
        QTest::newRow("one goal without due costs only itself")
            << QByteArray("[{\"text\":\"a\",\"due\":\"2025-06-01T00:00:00Z\"," + p + "},{\"text\":\"b\"," + p + "}]")
            << "a @ 2025-06-01";
        QTest::newRow("an unreadable goal before a readable one") << QByteArray(
            "[{\"text\":\"a\",\"due\":\"soon\"," + p + "},{\"text\":\"b\",\"due\":\"2025-08-01\"," + p + "}]")
                                                                  << "b @ 2025-08-01";
        // The only goal has a date in a form that is not read, so nothing is left to return.
        QTest::newRow("fractional seconds refused")
            << QByteArray("[{\"text\":\"t\",\"due\":\"2025-06-01T00:00:00.5Z\"," + p + "}]") << "none";
        QTest::newRow("other project") << QByteArray(
            "[{\"text\":\"t\",\"due\":\"2025-06-01T00:00:00Z\",\"projects\":[\"/else\"]}]")
                                       << "none";
        QTest::newRow("not an array") << QByteArray("{}") << "none";
        // A byte that is not UTF-8 costs only the goal that holds it, wherever it stands.
        QTest::newRow("not UTF-8 in an earlier goal")
            << QByteArray("[{\"text\":\"caf\xe9\",\"due\":\"2025-01-01\"," + p
                          + "},{\"text\":\"b\",\"due\":\"2025-08-01\"," + p + "}]")
            << "b @ 2025-08-01";
        // The damaged goal has the earlier date but belongs to another project, so neither its
        // date nor its bytes may affect the answer.
        QTest::newRow("not UTF-8 in another project's goal")
            << QByteArray("[{\"text\":\"a\",\"due\":\"2025-06-01\"," + p
                          + "},{\"text\":\"x\",\"due\":\"2025-01-01\",\"projects\":[\"/\xff\xfe\"]}]")
            << "a @ 2025-06-01";
        // Here the stray byte stands between the values, so the array itself is broken and not
        // just one goal; nothing can be saved.
        QTest::newRow("not UTF-8 outside any text")
            << QByteArray("[\xff{\"text\":\"a\",\"due\":\"2025-06-01\"," + p + "}]") << "none";
    }
    void nearestOpen()
    {
        QFETCH(QByteArray, goals);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString project = dir.path() + "/project";
        // The folder has to exist, otherwise the link to it would lead nowhere and could not be
        // resolved to the project.
        QDir().mkpath(project);
        // The goal names the project through a symbolic link to its folder.
        QFile::link(project, dir.path() + "/link");
        const QString file = dir.path() + "/goals.json";
        // The search for PROJECT respects case, so the key "projects" is left alone, and every
        // goal in the row gets the path of the link while nearestOpen is asked for the real
        // folder.
        test::writeFile(file, goals.replace("PROJECT", (dir.path() + "/link").toUtf8()));
        // New York lies behind UTC, so a midnight in UTC simply converted to this zone would show
        // the day before and fail most rows.
        const auto goal = GoalsFile::nearestOpen(project, file, QTimeZone("America/New_York"));
        QCOMPARE(goal ? goal->first + " @ " + goal->second.toString(Qt::ISODate) : QStringLiteral("none"), expected);
    }

    // The user's goals kept in a folder of theirs and linked into place (a chain of links too)
    // are read as the application reads them; a link that leads to no file of theirs is not.
    void aLinkedGoalsFileIsReadThroughTheLink_data()
    {
        QTest::addColumn<test::Place>("place");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a link") << test::Place::linkToFile << u"ship @ 2025-06-01"_qs;
        QTest::newRow("a chain of links") << test::Place::linkToLinkToFile << u"ship @ 2025-06-01"_qs;
        // A link without a target is treated like a missing file: no goal and no error.
        QTest::newRow("a dangling link") << test::Place::danglingLink << u"none"_qs;
        QTest::newRow("a link to a FIFO") << test::Place::linkToFifo << u"none"_qs;
    }
    void aLinkedGoalsFileIsReadThroughTheLink()
    {
        QFETCH(test::Place, place);
        QFETCH(QString, expected);
        const QString project = test::homeDir() + "/linked-goals/project";
        QVERIFY(QDir().mkpath(project));
        // The data tag gives each row its own folder, so no row meets the link or FIFO of another.
        const QString file = test::homeDir() + "/linked-goals/" + QTest::currentDataTag() + "/goals.json";
        const QString target = test::homeDir() + "/dotfiles/linked-goals/" + QTest::currentDataTag();
        test::makePlace(place, file, target,
                        R"([{"text":"ship","due":"2025-06-01T00:00:00Z","projects":[")" + project.toUtf8() + R"("]}])");
        std::optional<std::pair<QString, QDate>> goal;
        // Opening a FIFO for reading normally waits until someone writes to it, so a reader that
        // does not check the kind of file would hang here. The goal is compared only after the
        // call is known to have ended.
        QVERIFY(test::finishesWithoutBlocking([&] { goal = GoalsFile::nearestOpen(project, file); }, target));
        QCOMPARE(goal ? goal->first + " @ " + goal->second.toString(Qt::ISODate) : QStringLiteral("none"), expected);
    }

    // The day a stored due names, read in any zone.
    void dueDays_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("day");
        // Converted to New York, this moment would be 19:00 on 4 March. A midnight in UTC
        // therefore stands for its written day and is not shifted.
        QTest::newRow("written day, read in New York") << "2027-03-05T00:00:00Z"
                                                       << "America/New_York"
                                                       << "2027-03-05";
        QTest::newRow("written day, read in Tokyo") << "2027-03-05T00:00:00Z"
                                                    << "Asia/Tokyo"
                                                    << "2027-03-05";
        // 23:00 in UTC is 00:00 on 5 March in Berlin, one hour ahead in winter, so the written
        // date of the text is not the day meant.
        QTest::newRow("Berlin midnight, read in Berlin") << "2027-03-04T23:00:00Z"
                                                         << "Europe/Berlin"
                                                         << "2027-03-05";
        // The same moment is 18:00 on 4 March in New York. The day must still be the 5th, so
        // converting to the reader's zone is not enough.
        QTest::newRow("Berlin midnight, read in New York") << "2027-03-04T23:00:00Z"
                                                           << "America/New_York"
                                                           << "2027-03-05";
        // The opposite direction: 05:00 in UTC is midnight in New York, five hours behind, and the
        // day stays the 5th.
        QTest::newRow("New York midnight, read in Berlin") << "2027-03-05T05:00:00Z"
                                                           << "Europe/Berlin"
                                                           << "2027-03-05";
        QTest::newRow("a day alone") << "2027-03-05"
                                     << "Pacific/Honolulu"
                                     << "2027-03-05";
    }
    void dueDays()
    {
        QFETCH(QString, stored);
        QFETCH(QString, zone);
        QFETCH(QString, day);
        const auto parsed = GoalsFile::parseDue(stored);
        QVERIFY(parsed);
        QCOMPARE(GoalsFile::dueDay(*parsed, QTimeZone(zone.toUtf8())).toString(Qt::ISODate), day);
        // The way back: a day turned into its stored form must come out as the same day, whichever
        // zone of the rows reads it.
        QCOMPARE(GoalsFile::dueDay(GoalsFile::storedDue(QDate::fromString(day, Qt::ISODate)), QTimeZone(zone.toUtf8())),
                 QDate::fromString(day, Qt::ISODate));
    }

    // A file that does not exist gives no goal, like one with nothing suitable in it.
    void missingGoalsFile() { QVERIFY(!GoalsFile::nearestOpen("/p", test::homeDir() + "/nothing.json")); }

    void hostnames_data()
    {
        QTest::addColumn<QByteArray>("cname");
        QTest::addColumn<QByteArray>("wrangler");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing") << QByteArray() << QByteArray() << QStringList();
        // Blanks, the tab and the empty lines are trimmed away, and the name is turned to lower
        // case.
        QTest::newRow("cname in capitals")
            << QByteArray(" WWW.Example.COM\t\n\n") << QByteArray() << QStringList{"www.example.com"};
        // Patterns are found both in a table and in an inline list. zone_name is not a served
        // host, so example.com is missing from the result.
        QTest::newRow("route tables")
            << QByteArray()
            << QByteArray("[[routes]]\npattern = \"shop.example.com/*\"\nzone_name = \"example.com\"\n"
                          "routes = [ { pattern = \"b.example.com/*\" } ]\n")
            << QStringList{"b.example.com", "shop.example.com"};
        QTest::newRow("plain route list")
            << QByteArray() << QByteArray("routes = [\"*.one.example/*\", \"two.example/x\"]")
            << QStringList{"one.example", "two.example"};
        QTest::newRow("route with scheme") << QByteArray() << QByteArray("route = \"https://App.example.net/path/*\"")
                                           << QStringList{"app.example.net"};
        QTest::newRow("hosted addresses dropped")
            << QByteArray("me.github.io\n")
            << QByteArray("routes = [\"x.workers.dev/*\", \"y.pages.dev\", \"*/*\", \"port.example.com:8080/\"]")
            << QStringList();
        // z.example.com stands in both files and is listed once. Both route lines count, although
        // TOML itself allows a key only once in a table.
        QTest::newRow("deduplicated and sorted")
            << QByteArray("z.example.com\n") << QByteArray("route = \"a.example.com\"\nroute = \"z.example.com\"")
            << QStringList{"a.example.com", "z.example.com"};
    }
    void hostnames()
    {
        QFETCH(QByteArray, cname);
        QFETCH(QByteArray, wrangler);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        // An empty column means that the file is absent, so the first row checks a folder with
        // neither of them.
        if (!cname.isEmpty())
            test::writeFile(dir.path() + "/CNAME", cname);
        if (!wrangler.isEmpty())
            test::writeFile(dir.path() + "/wrangler.toml", wrangler);
        QCOMPARE(ServedHosts::hostnames(dir.path()), expected);
    }

    void jsonConfiguration()
    {
        QCOMPARE(
            ServedHosts::patterns("{\"routes\": [{\"pattern\": \"a.example.com/*\"}], \"route\": \"b.example.com\"}"),
            QStringList({"a.example.com/*", "b.example.com"}));
    }
};

TAVRIN_TEST(GoalsAndHostsTest)
#include "GoalsAndHostsTest.moc"
