/*
 * Checks the report list's entries as BerichtEntry builds them from the maintenance settings, the
 * remote cards and a given time. Each row of entries_data holds one such input and the expected
 * entries, flattened by lines() into one string each, so the order of the entries is checked along
 * with their text. The time is a fixed constant, which keeps ages such as "3 hours ago" and the
 * limits on a digest's or a card's age independent of the clock. Two smaller tests cover the fresh
 * digest and the device names.
 */
#include "Tavrin/Rovivo/BerichtEntry.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// Lets the two types serve as columns of a test table. The macro has to stand outside any
// namespace, hence the full names.
Q_DECLARE_METATYPE(tavrin::MaintenanceConfig)
Q_DECLARE_METATYPE(std::vector<tavrin::RemoteCard>)

namespace {

// Noon, local time: the cards' "today" is the local calendar day.
const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));

MaintenanceConfig serviceOff()
{
    // The service is on by default, as the rows with `running` show, so it is switched off
    // explicitly to get the short, fixed last entry `off`.
    MaintenanceConfig maintenance;
    maintenance.enabled = false;
    return maintenance;
}

RemoteCard card(RemoteCard::State state, qint64 secondsAgo, std::optional<QString> result = std::nullopt)
{
    // Ages count back from noon: 3600 seconds is 11:00 today, 86400 is noon yesterday.
    return {QStringLiteral("park the old blog"), QStringLiteral("watch"), now.addSecs(-secondsAgo), state, result};
}

QStringList lines(const std::vector<BerichtEntry>& entries)
{
    // An empty field still leaves its separator, so an entry without a subtitle ends in " | ".
    QStringList lines;
    for (const BerichtEntry& entry : entries)
        lines << entry.id + u" | " + entry.section + u" | " + entry.title + u" | " + entry.subtitle;
    return lines;
}

const QString off = QStringLiteral("bericht:dienst | Rovivo Service | Off | Turn it on in Settings.");

} // namespace

class BerichtEntryTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entries_data()
    {
        QTest::addColumn<MaintenanceConfig>("maintenance");
        QTest::addColumn<std::vector<RemoteCard>>("cards");
        QTest::addColumn<QStringList>("expected");
        using State = RemoteCard::State;

        QTest::newRow("fresh configuration: the service alone")
            << serviceOff() << std::vector<RemoteCard>{} << QStringList{off};

        // Each row stores a copy of what is streamed into it, so the same variable can be altered
        // for the next row.
        MaintenanceConfig digest = serviceOff();
        digest.weeklyDigestText = QStringLiteral("3 new projects · 2 parked · 1 stopped");
        // One hour short of seven days, the last stretch in which the digest still stands under
        // "This Week".
        digest.weeklyDigestAt = now.addDays(-6).addSecs(-23 * 3600);
        QTest::newRow("digest of six days 23 hours")
            << digest << std::vector<RemoteCard>{}
            << QStringList{QStringLiteral("bericht:woche | This Week | 3 new projects | "
                                          "2 parked · 1 stopped"),
                           off};
        // Past the week only the heading changes; title and subtitle stay as they were.
        digest.weeklyDigestAt = now.addDays(-8);
        QTest::newRow("digest older than a week keeps its entry")
            << digest << std::vector<RemoteCard>{}
            << QStringList{QStringLiteral("bericht:woche | Last Weekly Report | 3 new projects | 2 parked · 1 stopped"),
                           off};
        MaintenanceConfig single = serviceOff();
        // The text is split at a dot with a space on either side: the part before the first one
        // becomes the title, the rest the subtitle. This dot has no spaces, so nothing is split
        // off.
        single.weeklyDigestText = QStringLiteral("A quiet week·nothing new");
        single.weeklyDigestAt = now;
        QTest::newRow("digest without separator: whole text as title")
            << single << std::vector<RemoteCard>{}
            << QStringList{QStringLiteral("bericht:woche | This Week | A quiet week·nothing new | "), off};

        MaintenanceConfig all = serviceOff();
        all.portfolioSummary = QStringLiteral("12 projects, 4 on Continue");
        // Both alerts go into one entry: the title counts them, the subtitle quotes the first.
        all.quarterlyAlerts = {QStringLiteral("Domain renewal due"), QStringLiteral("Two idle servers")};
        QTest::newRow("summary and two notices")
            << all << std::vector<RemoteCard>{}
            << QStringList{QStringLiteral("bericht:portfolio | This Month | "
                                          "Portfolio | 12 projects, 4 on Continue"),
                           QStringLiteral("bericht:quartal | Quarterly Check | 2 "
                                          "notices | Domain renewal due"),
                           off};
        // Without a summary the portfolio entry disappears altogether instead of standing empty.
        all.portfolioSummary.reset();
        all.quarterlyAlerts = {QStringLiteral("Domain renewal due")};
        QTest::newRow("one notice") << all << std::vector<RemoteCard>{}
                                    << QStringList{QStringLiteral("bericht:quartal | Quarterly Check | One notice | "
                                                                  "Domain renewal due"),
                                                   off};

        // An unanswered card drops out with age. The two rows place the limit between 9 and 11
        // minutes, and a dropped card does not leave an empty section behind.
        QTest::newRow("pending card of 11 minutes is left out")
            << serviceOff() << std::vector<RemoteCard>{card(State::Pending, 11 * 60)} << QStringList{off};
        QTest::newRow("pending card of 9 minutes waits for the yes")
            << serviceOff() << std::vector<RemoteCard>{card(State::Pending, 9 * 60)}
            << QStringList{QStringLiteral("bericht:fern | Remote Orders | 1 order today | Watch: “park the old blog” · "
                                          "waiting for your yes"),
                           off};
        // A finished card is still shown the next day, but it does not count as today's, so the
        // title falls back to the general wording.
        QTest::newRow("done card of yesterday")
            << serviceOff() << std::vector<RemoteCard>{card(State::Done, 86400, QStringLiteral("Parked"))}
            << QStringList{QStringLiteral("bericht:fern | Remote Orders | Orders from iPhone and Watch | Watch: “park "
                                          "the old blog” · Parked"),
                           off};
        // Starts as a card from the watch; source and wording are then replaced. "share" is shown
        // as iPhone.
        RemoteCard fromPhone = card(State::Failed, 3600, QStringLiteral("No such project"));
        fromPhone.source = QStringLiteral("share");
        fromPhone.said = QStringLiteral("stop foo");
        // Three cards are stored but the title says 2: the choosing card is an hour old and no
        // longer counts, while done and failed cards both do. Of those two, the later one in the
        // list supplies the subtitle.
        QTest::newRow("two of today, the last stored describes, an old open card is skipped")
            << serviceOff()
            << std::vector<RemoteCard>{card(State::Done, 7200, QStringLiteral("Parked")), fromPhone,
                                       card(State::Choosing, 3600)}
            << QStringList{
                   QStringLiteral("bericht:fern | Remote Orders | 2 orders today | iPhone: “stop foo” · No such "
                                  "project"),
                   off};

        // Left at its defaults: switched on and without any run.
        MaintenanceConfig running;
        QTest::newRow("service on, never run")
            << running << std::vector<RemoteCard>{}
            << QStringList{
                   QStringLiteral("bericht:dienst | Rovivo Service | Running in the Background | Daily, weekly, "
                                  "monthly, quarterly · never run yet")};
        running.lastDailyRun = now.addSecs(-3 * 3600);
        QTest::newRow("service on, run three hours ago")
            << running << std::vector<RemoteCard>{}
            << QStringList{
                   QStringLiteral("bericht:dienst | Rovivo Service | Running in the Background | Daily, weekly, "
                                  "monthly, quarterly · last run 3 hours ago")};
    }

    void entries()
    {
        QFETCH(MaintenanceConfig, maintenance);
        QFETCH(std::vector<RemoteCard>, cards);
        // QTEST fetches the column "expected" itself and compares the result with it.
        QTEST(lines(BerichtEntry::entries(maintenance, cards, now)), "expected");
    }

    void weeklyDigestNeedsTextAndDate()
    {
        MaintenanceConfig maintenance;
        maintenance.weeklyDigestAt = now;
        // A date without a text is not a digest, and further down a text without a date is not one
        // either.
        QCOMPARE(BerichtEntry::weeklyDigestIfFresh(maintenance, now), std::nullopt);
        maintenance.weeklyDigestText = QStringLiteral("week");
        QCOMPARE(BerichtEntry::weeklyDigestIfFresh(maintenance, now), std::optional(QStringLiteral("week")));
        // Exactly seven days is already too old: the limit itself is outside the week.
        QCOMPARE(BerichtEntry::weeklyDigestIfFresh(maintenance, now.addDays(7)), std::nullopt);
        maintenance.weeklyDigestAt.reset();
        QCOMPARE(BerichtEntry::weeklyDigestIfFresh(maintenance, now), std::nullopt);
    }

    void deviceNames_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("device");
        QTest::newRow("watch") << QStringLiteral("watch") << QStringLiteral("Watch");
        QTest::newRow("iphone") << QStringLiteral("iphone") << QStringLiteral("iPhone");
        QTest::newRow("share") << QStringLiteral("share") << QStringLiteral("iPhone");
        QTest::newRow("siri") << QStringLiteral("siri") << QStringLiteral("Siri");
        // An unknown source is passed through unchanged instead of being refused or left blank.
        QTest::newRow("other as it is") << QStringLiteral("mac") << QStringLiteral("mac");
    }

    void deviceNames()
    {
        QFETCH(QString, source);
        QTEST(RemoteCard::deviceName(source), "device");
    }
};

TAVRIN_TEST(BerichtEntryTest)
#include "BerichtEntryTest.moc"
