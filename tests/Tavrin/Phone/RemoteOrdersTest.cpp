/*
 * Checks how a short message becomes an order for a project. RemoteOrders::parse splits the text
 * into a verb and the words left over, resolve looks such words up among the known projects, and
 * labels names candidates so that they can be told apart. Each table slot ending in _data fills
 * rows that Qt Test feeds one at a time to the slot of the same name without the suffix. The steps
 * are tested apart, so an order expected from parse says nothing about whether its project exists.
 */
#include "Tavrin/Phone/RemoteOrders.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// Qt Test stores table cells by meta type, so types used with addColumn and QFETCH must be
// declared, and at global scope.
Q_DECLARE_METATYPE(std::optional<tavrin::ParsedOrder>)
Q_DECLARE_METATYPE(tavrin::OrderResolution)
Q_DECLARE_METATYPE(std::vector<tavrin::ZurufRouter::Candidate>)

namespace {

// Returns the optional rather than the plain order because a cell must have exactly the type its
// column was declared with.
std::optional<ParsedOrder> parsedOrder(RemoteOrderVerb verb, const QString& rest)
{
    return ParsedOrder{verb, rest};
}

ZurufRouter::Candidate project(const QString& name, const QString& path, QStringList aliases = {})
{
    return {name, path, std::move(aliases)};
}

// Can be found by its initials "ka" as well as by name. That clashes on purpose with the alias of
// the next project.
const ZurufRouter::Candidate kiosk = project(QStringLiteral("Kiosk App"), QStringLiteral("/p/kiosk-app"));
const ZurufRouter::Candidate diskMap = project(QStringLiteral("Disk Map Tool"), QStringLiteral("/p/dmt"),
                                               {QStringLiteral("ka")});
// Its whole name is one character, to show that even an exact match is refused at that length.
const ZurufRouter::Candidate single = project(QStringLiteral("A"), QStringLiteral("/p/a"));

// A sure match, which names a single project.
OrderResolution one(const ZurufRouter::Candidate& candidate)
{
    return {OrderResolution::Kind::one, {candidate}};
}

// Projects to choose from. The list may hold just one entry when the match was only partial.
OrderResolution choice(std::vector<ZurufRouter::Candidate> candidates)
{
    return {OrderResolution::Kind::choice, std::move(candidates)};
}

} // namespace

class RemoteOrdersTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAnOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<ParsedOrder>>("expected");
        // An empty optional stands for text that is not an order at all.
        const std::optional<ParsedOrder> none;
        using enum RemoteOrderVerb;
        QTest::newRow("filler around the name")
            << QStringLiteral("Park the project Alpha please.") << parsedOrder(park, QStringLiteral("Alpha"));
        QTest::newRow("nothing but filler") << QStringLiteral("park the project") << none;
        QTest::newRow("German filler in any case")
            << QStringLiteral("Pause für Projekt Kiosk") << parsedOrder(pause, QStringLiteral("Kiosk"));
        // U+2019 has to read like the plain apostrophe in the next row.
        QTest::newRow("typographic apostrophe")
            << QStringLiteral("What\u2019s still running?") << parsedOrder(laeuft, QString());
        QTest::newRow("a question with a project")
            << QStringLiteral("what's still running in Alpha") << parsedOrder(laeuft, QStringLiteral("Alpha"));
        QTest::newRow("empty") << QString() << none;
        QTest::newRow("blanks and marks") << QStringLiteral("  ?! ") << none;
        // Some verbs mean nothing without a project (weiter, continue, end), while feierabend and
        // limits stand alone with an empty rest.
        QTest::newRow("weiter alone") << QStringLiteral("weiter") << none;
        QTest::newRow("continue alone") << QStringLiteral("continue") << none;
        QTest::newRow("feierabend alone") << QStringLiteral("Feierabend") << parsedOrder(feierabend, QString());
        QTest::newRow("end of day alone") << QStringLiteral("end of day") << parsedOrder(feierabend, QString());
        QTest::newRow("limits alone") << QStringLiteral("limits") << parsedOrder(limit, QString());
        // "end" alone means the servers, yet "end of day" above is feierabend, so the longer
        // phrase has to win over the shorter one.
        QTest::newRow("end with a project stops servers")
            << QStringLiteral("end Alpha") << parsedOrder(server, QStringLiteral("Alpha"));
        QTest::newRow("end alone") << QStringLiteral("end") << none;
        QTest::newRow("a letter after the phrase")
            << QStringLiteral("stoppe Alpha") << parsedOrder(stopp, QStringLiteral("Alpha"));
        QTest::newRow("parken") << QStringLiteral("parken Alpha") << parsedOrder(park, QStringLiteral("Alpha"));
        // "stop server" must not match inside "serverless"; the shorter "stop" applies and the
        // whole word stays as the project.
        QTest::newRow("stop serverless") << QStringLiteral("stop serverless")
                                         << parsedOrder(stopp, QStringLiteral("serverless"));
        // A digit may follow the phrase directly, a letter may not: "park2" gives "2", but
        // "parking" in the next row is no order.
        QTest::newRow("a digit after the phrase") << QStringLiteral("park2") << parsedOrder(park, QStringLiteral("2"));
        QTest::newRow("parking") << QStringLiteral("parking Alpha") << none;
        QTest::newRow("hyphen and colon separate")
            << QStringLiteral("stop Alpha-Beta: Gamma") << parsedOrder(stopp, QStringLiteral("Alpha Beta Gamma"));
        // The number of words left over is capped by verb: four pass for park and three for limit,
        // and one more makes the text no order.
        QTest::newRow("four words for park")
            << QStringLiteral("park a b c d") << parsedOrder(park, QStringLiteral("a b c d"));
        QTest::newRow("five words for park") << QStringLiteral("park a b c d e") << none;
        QTest::newRow("three words for limit")
            << QStringLiteral("limit a b c") << parsedOrder(limit, QStringLiteral("a b c"));
        QTest::newRow("four words for limit") << QStringLiteral("limit a b c d") << none;
        // Gives server and not stopp with "SERVERS" left over, although "THE" stands inside the
        // phrase. The project keeps its own case.
        QTest::newRow("shouted with marks")
            << QStringLiteral("  STOP THE SERVERS IN Alpha!!") << parsedOrder(server, QStringLiteral("Alpha"));
        // "a" followed by U+0308 must equal the single character "ä", since keyboards and systems
        // may send either form.
        QTest::newRow("decomposed umlaut") << QStringLiteral("was la\u0308uft noch") << parsedOrder(laeuft, QString());
        QTest::newRow("en dash") << QStringLiteral("weiter mit Tide\u2013Pool")
                                 << parsedOrder(weiter, QStringLiteral("Tide Pool"));
        // parse accepts this as an order, dropping only "in". Whether the words name a project is
        // a question for resolve.
        QTest::newRow("an ordinary thought")
            << QStringLiteral("Stop using Redux in Kiosk") << parsedOrder(stopp, QStringLiteral("using Redux Kiosk"));
        QTest::newRow("a long thought") << QStringLiteral("Parking lot idea for the shop app next week") << none;
    }

    void readsAnOrder()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<ParsedOrder>, expected);
        QCOMPARE(RemoteOrders::parse(text), expected);
    }

    void findsTheProject_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<std::vector<ZurufRouter::Candidate>>("candidates");
        QTest::addColumn<OrderResolution>("expected");
        const std::vector<ZurufRouter::Candidate> all{kiosk, diskMap, single};
        // A default-constructed resolution is what resolve returns when nothing matches.
        const OrderResolution none;
        QTest::newRow("one character") << QStringLiteral("A") << all << none;
        // Two exact hits by different routes, initials and alias, have equal weight, so the result
        // is a choice.
        QTest::newRow("initials and an alias of two") << QStringLiteral("ka") << all << choice({kiosk, diskMap});
        QTest::newRow("an alias alone") << QStringLiteral("ka") << std::vector{diskMap, single} << one(diskMap);
        QTest::newRow("initials") << QStringLiteral("dmt") << all << one(diskMap);
        // "ki" begins "Kiosk App", but partial matching starts at three characters.
        QTest::newRow("two characters never partly") << QStringLiteral("ki") << all << none;
        // A partial match is never taken as sure: even a single hit comes back as a choice of one.
        QTest::newRow("a prefix") << QStringLiteral("kio") << all << choice({kiosk});
        QTest::newRow("three characters test the prefix only") << QStringLiteral("app") << all << none;
        // Found across the word gap, because "Kiosk App" is compared as "kioskapp", which contains
        // "kapp".
        QTest::newRow("four characters anywhere") << QStringLiteral("kapp") << all << choice({kiosk});
        for (const QString& written :
             {QStringLiteral("Kiosk-App"), QStringLiteral("kiosk app"), QStringLiteral("KIOSK APP")})
            QTest::newRow(qPrintable(written)) << written << all << one(kiosk);
        // Same path, different aliases: candidates are told apart by path, and the first one is
        // kept.
        const ZurufRouter::Candidate kioskAgain = project(QStringLiteral("Kiosk App"), kiosk.path,
                                                          {QStringLiteral("k2")});
        QTest::newRow("one path twice counts once")
            << QStringLiteral("kiosk app") << std::vector{kiosk, kioskAgain} << one(kiosk);
        // Same name, five different paths, so that all of them match exactly and the limit of
        // three shows.
        std::vector<ZurufRouter::Candidate> tools;
        for (int i = 0; i < 5; ++i)
            tools.push_back(project(QStringLiteral("Tools"), QStringLiteral("/p/%1/tools").arg(i)));
        QTest::newRow("five exact matches")
            << QStringLiteral("tools") << tools << choice({tools[0], tools[1], tools[2]});
        // B and A are equally long (11 characters) and stay in list order, not alphabetical order.
        // "Long" with 14 comes third, and the names with 16 and 17 fall past the limit of three.
        const std::vector<ZurufRouter::Candidate> partial{
            project(QStringLiteral("Shopfront Longest"), QStringLiteral("/1")),
            project(QStringLiteral("Shopfront Long"), QStringLiteral("/2")),
            project(QStringLiteral("Shopfront B"), QStringLiteral("/3")),
            project(QStringLiteral("Shopfront A"), QStringLiteral("/4")),
            project(QStringLiteral("Shopfront Longer"), QStringLiteral("/5"))};
        QTest::newRow("five partial matches, shortest first")
            << QStringLiteral("shopf") << partial << choice({partial[2], partial[3], partial[1]});
    }

    void findsTheProject()
    {
        QFETCH(QString, words);
        QFETCH(std::vector<ZurufRouter::Candidate>, candidates);
        QFETCH(OrderResolution, expected);
        QCOMPARE(RemoteOrders::resolve(words, candidates), expected);
    }

    // A name that occurs twice gets the folder above the project added, "work" from
    // /home/u/work/tools. A name that occurs once stays bare.
    void labelsTellLikeNamesApartByTheirFolder()
    {
        const std::vector<ZurufRouter::Candidate> candidates{
            project(QStringLiteral("Tools"), QStringLiteral("/home/u/work/tools")),
            project(QStringLiteral("Tools"), QStringLiteral("/home/u/play/tools")),
            project(QStringLiteral("Kiosk"), QStringLiteral("/home/u/work/kiosk"))};
        QCOMPARE(
            RemoteOrders::labels(candidates),
            (QStringList{QStringLiteral("Tools · work"), QStringLiteral("Tools · play"), QStringLiteral("Kiosk")}));
    }
};

TAVRIN_TEST(RemoteOrdersTest)
#include "RemoteOrdersTest.moc"
