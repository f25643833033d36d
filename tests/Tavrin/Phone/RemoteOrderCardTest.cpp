/*
 * Checks how a remote order's card words its question, options and details, when a yes or an undo
 * is refused, and how cards and pauses survive on disk. Most tests run from tables: small builders
 * make a card, a decision and the facts at the moment of the yes, and each row pairs them with the
 * exact text expected. The time tests count from one fixed instant instead of the running clock,
 * so the ten-minute limit can be hit to the half second. The last three tests go through JSON and
 * temporary files, where the order of saves and reloads matters.
 */
#include "PhoneMetaTypes.h"
#include "Tavrin/Phone/RemoteOrderFiles.h"
#include "Tavrin/Phone/RemoteOrderTexts.h"
#include "common/Uuid.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// Column types for the tables below, declared as metatypes so that QFETCH can take them out of a
// row. The macro specialises a Qt template and therefore has to stand outside any namespace.
Q_DECLARE_METATYPE(tavrin::OrderFactsAtYes)
Q_DECLARE_METATYPE(std::optional<tavrin::OrderRefusal>)
Q_DECLARE_METATYPE(std::optional<tavrin::PortfolioDecision>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(tavrin::RemoteOrderVerb)

namespace {

using State = RemoteOrderCard::State;
using enum RemoteOrderVerb;

// The zero point of the time tests: cards are created at this instant, and "now" is reached by
// adding to it. It is in UTC, so the local time zone of the machine plays no part.
const QDateTime created(QDate(2026, 5, 2), QTime(12, 0), Qt::UTC);

// Builds a card with a fixed id, so two cards from here differ only in what the caller passes or
// changes. Passing std::nullopt as the name gives the card of a project whose name is not known;
// leaving it out gives "Kiosk".
RemoteOrderCard card(RemoteOrderVerb verb, State state, std::optional<QString> name = QStringLiteral("Kiosk"))
{
    RemoteOrderCard card;
    card.id = QUuid::fromString(QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    card.verb = verb;
    card.said = QStringLiteral("park kiosk");
    card.source = QStringLiteral("watch");
    card.createdAt = created;
    card.state = state;
    card.name = std::move(name);
    return card;
}

// Two calls with the same arguments give equal decisions, which is how the tables express that
// nothing has changed. Passing another decidedAt gives the same verdict taken at another time.
PortfolioDecision decision(PortfolioDecision::Verdict verdict,
                           const QString& decidedAt = QStringLiteral("2026-05-01T10:00:00Z"))
{
    PortfolioDecision decision;
    decision.verdict = verdict;
    decision.decidedAt = decidedAt;
    return decision;
}

// Adds the decision that stood when the order was given. The card is taken by value, so the
// caller's card stays as it was.
RemoteOrderCard before(RemoteOrderCard card, std::optional<PortfolioDecision> decision)
{
    card.before = std::move(decision);
    return card;
}

// The three flags are positional and of one type, so a swapped pair would still compile: enabled,
// foreign, frozen, in that order. Without a fourth argument the project has no decision at the
// time of the yes.
OrderFactsAtYes facts(bool enabled, bool foreign, bool frozen, std::optional<PortfolioDecision> current = std::nullopt)
{
    return {enabled, foreign, frozen, std::move(current)};
}

// Returns the optional, not the bare refusal, because a value streamed into a row must have
// exactly the type of its column.
std::optional<OrderRefusal> refused(State state, const QString& text)
{
    return OrderRefusal{state, text};
}

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the table for the
// slot of the same name and is not a test itself.
class RemoteOrderCardTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows for the question and the answers offered. Only the choosing state asks "which project";
    // the other states here ask for a yes or no.
    void asksAndOffers_data()
    {
        QTest::addColumn<RemoteOrderCard>("card");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("options");
        // The verb is spelled in full because POSIX has a global function named pause, which the
        // short form could collide with.
        RemoteOrderCard choosing = card(RemoteOrderVerb::pause, State::choosing, std::nullopt);
        choosing.choices = {{QStringLiteral("Tools · work"), QStringLiteral("/w/tools")},
                            {QStringLiteral("Tools · play"), QStringLiteral("/p/tools")}};
        // The options are the labels of the choices in their order, then "None". The paths behind
        // the labels do not show up in them.
        QTest::newRow("choosing") << choosing << QStringLiteral("Save and pause which project?")
                                  << QStringList{QStringLiteral("Tools · work"), QStringLiteral("Tools · play"),
                                                 QStringLiteral("None")};
        // With no choices "None" still remains, so the question can be answered. The card has the
        // name "Kiosk" here, yet the question leaves it out while choosing.
        QTest::newRow("choosing without choices")
            << card(park, State::choosing) << QStringLiteral("Park which project?")
            << QStringList{QStringLiteral("None")};
        QTest::newRow("choosing servers")
            << card(server, State::choosing) << QStringLiteral("Stop the servers in which project?")
            << QStringList{QStringLiteral("None")};
        QTest::newRow("pending") << card(weiter, State::pending) << QStringLiteral("Continue Kiosk?")
                                 << QStringList{QStringLiteral("Yes, continue"), QStringLiteral("No")};
        QTest::newRow("pending without name") << card(park, State::pending, std::nullopt) << QStringLiteral("Park ??")
                                              << QStringList{QStringLiteral("Yes, park"), QStringLiteral("No")};
        QTest::newRow("servers without name")
            << card(server, State::pending, std::nullopt) << QStringLiteral("Stop the servers in ??")
            << QStringList{QStringLiteral("Yes, stop the servers"), QStringLiteral("No")};
        // The wording does not depend on the order still being open: a done card gives the same
        // question and options a pending one would.
        QTest::newRow("done still offers both")
            << card(RemoteOrderVerb::pause, State::done) << QStringLiteral("Save and pause Kiosk?")
            << QStringList{QStringLiteral("Yes, save and pause"), QStringLiteral("No")};
        QTest::newRow("expired") << card(stopp, State::expired) << QStringLiteral("Stop Kiosk?")
                                 << QStringList{QStringLiteral("Yes, stop"), QStringLiteral("No")};
    }

    void asksAndOffers()
    {
        QFETCH(RemoteOrderCard, card);
        QFETCH(QString, question);
        QFETCH(QStringList, options);
        QCOMPARE(card.question(), question);
        QCOMPARE(card.options(), options);
    }

    // Rows for the detail lines. The first line joins computer and kind of repo, plus the age of
    // the last commit if known: 0 is "today", 1 "yesterday", 12 "12 days ago", and an empty
    // optional drops that part.
    void describesTheOrder_data()
    {
        QTest::addColumn<std::optional<int>>("staleDays");
        QTest::addColumn<std::optional<PortfolioDecision>>("decision");
        QTest::addColumn<RemoteOrderVerb>("verb");
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<QStringList>("lines");
        const QString mac = QStringLiteral("desk · own repo");
        // A typed empty optional, since std::nullopt itself would not match the type of the
        // column.
        const std::optional<PortfolioDecision> none;
        // A limit order adds no line of its own: no change of verdict, no sessions.
        QTest::newRow("limit, no commit") << std::optional<int>() << none << limit << QStringList() << QStringList{mac};
        // Verbs that change the verdict show it as "from → to", with "no verdict" standing in for
        // a missing decision.
        QTest::newRow("park without verdict")
            << std::optional<int>(0) << none << park << QStringList()
            << QStringList{mac + QStringLiteral(" · last commit today"), QStringLiteral("no verdict → parked")};
        QTest::newRow("weiter from parked")
            << std::optional<int>(1) << std::optional(decision(PortfolioDecision::Verdict::Park)) << weiter
            << QStringList()
            << QStringList{mac + QStringLiteral(" · last commit yesterday"), QStringLiteral("parked → continuing")};
        // Stopping has a third line, which tells where the project ends up.
        QTest::newRow("stopp") << std::optional<int>(12) << std::optional(decision(PortfolioDecision::Verdict::Weiter))
                               << stopp << QStringList()
                               << QStringList{mac + QStringLiteral(" · last commit 12 days ago"),
                                              QStringLiteral("continuing → stopped"),
                                              QStringLiteral("lands on the computer under “Archive”")};
        // An empty list gets a sentence of its own instead of a blank line, so the pause card
        // keeps three lines either way.
        QTest::newRow("pause, no session") << std::optional<int>() << none << RemoteOrderVerb::pause << QStringList()
                                           << QStringList{mac, QStringLiteral("no open session"),
                                                          QStringLiteral("saves, writes the hand-over, pauses")};
        QTest::newRow("pause, sessions") << std::optional<int>() << none << RemoteOrderVerb::pause
                                         << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                         << QStringList{mac, QStringLiteral("a, b"),
                                                        QStringLiteral("saves, writes the hand-over, pauses")};
        // For a server order the list named sessions carries the running servers, and the line
        // gets the prefix "running: ".
        QTest::newRow("servers running") << std::optional<int>() << none << server
                                         << QStringList{QStringLiteral("vite :5173")}
                                         << QStringList{mac, QStringLiteral("running: vite :5173"),
                                                        QStringLiteral("can’t be undone — restart it as usual")};
        QTest::newRow("nothing running") << std::optional<int>() << none << server << QStringList()
                                         << QStringList{mac, QStringLiteral("nothing running"),
                                                        QStringLiteral("can’t be undone — restart it as usual")};
    }

    void describesTheOrder()
    {
        QFETCH(std::optional<int>, staleDays);
        QFETCH(std::optional<PortfolioDecision>, decision);
        QFETCH(RemoteOrderVerb, verb);
        QFETCH(QStringList, sessions);
        QFETCH(QStringList, lines);
        QCOMPARE(RemoteOrderTexts::details(QStringLiteral("desk"), QStringLiteral("own repo"), staleDays, decision,
                                           verb, sessions),
                 lines);
    }

    // Rows for the check made when the yes arrives. Several reasons can hold at once, so some rows
    // set two of them to pin down which one is reported.
    void refusesAtTheYes_data()
    {
        QTest::addColumn<RemoteOrderCard>("card");
        QTest::addColumn<OrderFactsAtYes>("facts");
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<std::optional<OrderRefusal>>("expected");
        const PortfolioDecision parkedThen = decision(PortfolioDecision::Verdict::Park);
        const RemoteOrderCard parkCard = before(card(park, State::pending), parkedThen);
        // The empty refusal: the order may run.
        const std::optional<OrderRefusal> runs;
        const QString expired = QStringLiteral(
            "Expired — after ten minutes I don’t run anything. Say it again if it still stands.");
        // The limit is inclusive: a card from 12:00:00 still runs at 12:10:00.000. The next row is
        // half a second later and is refused.
        QTest::newRow("600 s is in time")
            << parkCard << facts(true, false, false, parkedThen) << qint64(600000) << runs;
        // Both expired and switched off; age is reported first, and the card ends as expired, not
        // as rejected.
        QTest::newRow("600.5 s expired, also when off")
            << parkCard << facts(false, false, false, parkedThen) << qint64(600500) << refused(State::expired, expired);
        QTest::newRow("switched off") << parkCard << facts(false, false, false, parkedThen) << qint64(0)
                                      << refused(State::rejected,
                                                 QStringLiteral(
                                                     "Remote orders have been switched off since — nothing changed."));
        // Stopping servers is let through even for a project that is foreign and frozen, unlike
        // parking in the next row.
        QTest::newRow("servers of a foreign frozen project")
            << card(server, State::pending) << facts(true, true, true) << qint64(0) << runs;
        // Foreign and frozen together: the foreign repo is the reason given.
        QTest::newRow("foreign") << parkCard << facts(true, true, true, parkedThen) << qint64(0)
                                 << refused(State::rejected,
                                            QStringLiteral("Kiosk is not your own repo — nothing changed."));
        // Without a name the sentence starts with "The project".
        QTest::newRow("frozen without a name")
            << before(card(park, State::pending, std::nullopt), parkedThen) << facts(true, false, true, parkedThen)
            << qint64(0)
            << refused(State::rejected,
                       QStringLiteral("The project is frozen — you can change that only on the computer."));
        // The verdict is still Park, but decidedAt has moved from 1 May to 2 May. The whole
        // decision is compared, not just the verdict, so a decision taken again in between stops
        // the order. The state is failed here, while the flags above lead to rejected.
        QTest::newRow("decided again at another time")
            << parkCard
            << facts(true, false, false,
                     decision(PortfolioDecision::Verdict::Park, QStringLiteral("2026-05-02T11:00:00Z")))
            << qint64(0) << refused(State::failed, QStringLiteral("Not done: Kiosk is now parked."));
        // A decision that has vanished counts as a change too.
        QTest::newRow("decision gone") << parkCard << facts(true, false, false) << qint64(0)
                                       << refused(State::failed,
                                                  QStringLiteral("Not done: Kiosk is now without a verdict."));
        // The card has no earlier decision and the project has one now, which would stop a park
        // order. A pause does not touch the verdict, so the difference is ignored.
        QTest::newRow("a pause on a changed project") << card(RemoteOrderVerb::pause, State::pending)
                                                      << facts(true, false, false, parkedThen) << qint64(0) << runs;
        // Empty before and empty now are equal, so a project without any decision can be stopped.
        QTest::newRow("no decision before nor now")
            << card(stopp, State::pending) << facts(true, false, false) << qint64(0) << runs;
    }

    void refusesAtTheYes()
    {
        QFETCH(RemoteOrderCard, card);
        QFETCH(OrderFactsAtYes, facts);
        QFETCH(qint64, afterMs);
        QFETCH(std::optional<OrderRefusal>, expected);
        // The moment of the yes is the creation time plus the row's milliseconds.
        QCOMPARE(RemoteOrderTexts::refusal(card, facts, created.addMSecs(afterMs)), expected);
    }

    // Rows for the undo check. An empty result means the undo may go ahead.
    void refusesAnUndo_data()
    {
        QTest::addColumn<RemoteOrderCard>("card");
        QTest::addColumn<std::optional<PortfolioDecision>>("current");
        QTest::addColumn<bool>("frozen");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<PortfolioDecision> stopped = decision(PortfolioDecision::Verdict::Stopp);
        const std::optional<QString> nothing = QStringLiteral("Nothing to undo here.");
        // Three cases share one answer: a pause and a server order have no verdict to put back,
        // and a pending card has not changed anything yet.
        QTest::newRow("a done pause") << card(RemoteOrderVerb::pause, State::done) << stopped << false << nothing;
        QTest::newRow("a done server order") << card(server, State::done) << stopped << false << nothing;
        QTest::newRow("a pending card") << card(stopp, State::pending) << stopped << false << nothing;
        // The verdict still matches the order here, so frozen alone is what blocks the undo.
        QTest::newRow("frozen") << card(stopp, State::done) << stopped << true
                                << std::optional<QString>(QStringLiteral(
                                       "Kiosk has been frozen since — you can change that only on the computer."));
        // The undo goes ahead only while the project still has the verdict the card ordered, here
        // Stopp for a stopp card. The two rows below differ from this one just in the current
        // decision, and are refused so that a later decision is not overwritten.
        QTest::newRow("still as ordered") << card(stopp, State::done) << stopped << false << std::optional<QString>();
        QTest::newRow("continuing now") << card(stopp, State::done)
                                        << std::optional(decision(PortfolioDecision::Verdict::Weiter)) << false
                                        << std::optional<QString>(
                                               QStringLiteral("Not undone: Kiosk is now continuing."));
        QTest::newRow("no decision now") << card(stopp, State::done) << std::optional<PortfolioDecision>() << false
                                         << std::optional<QString>(
                                                QStringLiteral("Not undone: Kiosk is now without a verdict."));
    }

    void refusesAnUndo()
    {
        QFETCH(RemoteOrderCard, card);
        QFETCH(std::optional<PortfolioDecision>, current);
        QFETCH(bool, frozen);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(RemoteOrderTexts::undoRefusal(card, current, frozen), expected);
    }

    // Writes a card to JSON and reads it back, then takes the JSON apart to see which keys reading
    // insists on.
    void aCardSurvivesTheLogAndNeedsItsKeys()
    {
        // The optional fields are filled as well, so that a field lost on the way would make the
        // comparison below fail.
        RemoteOrderCard full = before(card(park, State::done), decision(PortfolioDecision::Verdict::Weiter));
        full.path = QStringLiteral("/p/kiosk");
        full.choices = {{QStringLiteral("Kiosk"), QStringLiteral("/p/kiosk")}};
        full.details = QStringList{QStringLiteral("desk · own repo")};
        full.beforeRetired = false;
        full.result = QStringLiteral("Kiosk is parked.");
        full.doneAt = created.addSecs(30);
        QCOMPARE(RemoteOrderCard::fromJson(full.toJson()), full);
        const QJsonObject bare = card(limit, State::pending, std::nullopt).toJson();
        // Empty optionals are left out of the JSON altogether, not written as null.
        QVERIFY(!bare.contains(QStringLiteral("name")) && !bare.contains(QStringLiteral("doneAt")));
        // The id is written in upper case without braces, whereas QUuid::toString() by default
        // gives lower case with braces.
        QCOMPARE(bare.value(QStringLiteral("id")).toString(), QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
        // Each round starts from a fresh copy with exactly one key removed. The lists choices and
        // details are required even when empty, as they are on this card.
        for (const char* key : {"id", "verb", "said", "source", "createdAt", "state", "choices", "details"}) {
            QJsonObject missing = bare;
            missing.remove(QString::fromLatin1(key));
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, RemoteOrderCard::fromJson(missing));
        }
        // A state that is not known is an error; it does not fall back to some default.
        QJsonObject unknown = bare;
        unknown.insert(QStringLiteral("state"), QStringLiteral("waiting"));
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, RemoteOrderCard::fromJson(unknown));
    }

    // Saves more cards than the log holds and looks at which ones are left, then damages the file.
    void theLogKeepsTheNewestHundred()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("remote-orders.json"));
        std::vector<RemoteOrderCard> cards;
        for (int i = 0; i < 150; ++i) {
            RemoteOrderCard next = card(park, State::pending);
            // The builder gives the same id each time, so the cards need ids of their own; the
            // running number in said tells later which of them were kept.
            next.id = QUuid::createUuid();
            next.said = QString::number(i);
            cards.push_back(next);
        }
        RemoteOrderFiles::save(cards, path);
        const std::vector<RemoteOrderCard> kept = RemoteOrderFiles::load(path);
        // Cards are dropped from the front: 150 − 100 = 50, so number 50 is now the first and 149
        // the last.
        QCOMPARE(kept.size(), 100u);
        QCOMPARE(kept.front().said, QStringLiteral("50"));
        QCOMPARE(kept.back().said, QStringLiteral("149"));
        // Numbers 0 to 99, exactly the limit, come back complete. It also shows that saving
        // replaces the old content, as 50 to 149 were in the file before.
        cards.resize(100);
        RemoteOrderFiles::save(cards, path);
        QCOMPARE(RemoteOrderFiles::load(path), cards);

        // A log that does not decode reads as none, and stays beside the file for the next save.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Valid JSON, but the object lacks the other required keys, so decoding fails at the card
        // and not at the parser.
        file.write(R"([{"id": "x"}])");
        // Closed before loading, so that the buffered bytes are on disk when load reads the file.
        file.close();
        QVERIFY(RemoteOrderFiles::load(path).empty());
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("remote-orders.json.unreadable-*")}).size(), 1);
    }

    // Three pauses end before, after and exactly at now, which shows both what counts as running
    // and what is cleared from the file.
    void onlyRunningPausesCount()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pause-projects.json"));
        const QDateTime now = created;
        const ProjectPause ended{
            QStringLiteral("ended"), now.addSecs(-60), {QStringLiteral("/p/a")}, QStringLiteral("x")};
        const ProjectPause tomorrow{
            QStringLiteral("tomorrow"), now.addDays(1), {QStringLiteral("/p/b")}, QStringLiteral("y")};
        const ProjectPause endsNow{QStringLiteral("now"), now, {QStringLiteral("/p/c")}, QStringLiteral("z")};
        // The file does not exist yet; that reads as no pauses.
        QVERIFY(RemoteOrderFiles::activePauseIDs(path, now).isEmpty());
        // Added as of two minutes before now, when the three were still running. The one that ends
        // 60 seconds before now therefore had 60 seconds left.
        QVERIFY(RemoteOrderFiles::addPause(ended, path, now.addSecs(-120)));
        QVERIFY(RemoteOrderFiles::addPause(tomorrow, path, now.addSecs(-120)));
        QVERIFY(RemoteOrderFiles::addPause(endsNow, path, now.addSecs(-120)));
        // The end is exclusive: the pause that ends exactly at now no longer counts.
        QCOMPARE(RemoteOrderFiles::activePauseIDs(path, now), QSet<QString>{QStringLiteral("tomorrow")});
        const ProjectPause added{
            QStringLiteral("new"), now.addSecs(7200), {QStringLiteral("/p/kiosk")}, QStringLiteral("save")};
        // Adding as of now also clears out what has ended. Of four pauses added two remain,
        // tomorrow's first and the new one after it.
        QVERIFY(RemoteOrderFiles::addPause(added, path, now));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray written = QJsonDocument::fromJson(file.readAll()).array();
        QCOMPARE(written.size(), 2);
        QCOMPARE(ProjectPause::fromJson(written.at(0)), tomorrow);
        QCOMPARE(ProjectPause::fromJson(written.at(1)), added);
    }
};

TAVRIN_TEST(RemoteOrderCardTest)
#include "RemoteOrderCardTest.moc"
