#include "Tavrin/Leftovers/CleanupAdvisor.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::ProjectAttachments;
using CleanupAdvisor::Advice;
using CleanupAdvisor::Line;

namespace {

Item item(const QString& id, Kind kind, QString title, QString why, qint64 bytes = 0)
{
    return {.id = id, .kind = std::move(kind), .title = std::move(title), .why = std::move(why), .bytes = bytes};
}

// Two cleanable items around one that is not, so the keys skip what is never sent.
Package package(bool foreign = false)
{
    Freigaben::App apple;
    apple.isPath = false;
    apple.origin = Freigaben::App::Origin::apple;
    return {.project = u"Demo"_qs,
            .path = u"/w/demo"_qs,
            .verdict = PortfolioDecision::Verdict::Park,
            .foreign = foreign,
            .items = {item(u"rule|f|Bash(*)"_qs, AgentRuleKind{u"f"_qs, u"Bash(*)"_qs, AgentRights::Level::weit},
                           u"Bash(*)"_qs, u"runs any command"_qs),
                      item(u"grant|com.apple.x|kTCCServiceCamera"_qs, GrantKind{apple, u"kTCCServiceCamera"_qs},
                           u"Camera · X"_qs, u"the app asks again"_qs),
                      item(u"dev|/d/1"_qs, DevKind{}, u"Derived data"_qs, u"dormant: Demo"_qs, 1),
                      item(u"left|/w/demo"_qs, LeftoversKind{}, u"Build leftovers"_qs, u"made again"_qs, 0)}};
}

const QHash<QString, QString> keys{
    {u"p1"_qs, u"rule|f|Bash(*)"_qs}, {u"p2"_qs, u"dev|/d/1"_qs}, {u"p3"_qs, u"left|/w/demo"_qs}};

} // namespace

// The listing that leaves the machine, with its secrets masked; the reading of the model's
// answer, which uses what it can and never fails; and how advice moves the ticks.
class CleanupAdvisorTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listingSendsOnlyCleanableItems()
    {
        const CleanupAdvisor::Payload sent = CleanupAdvisor::payload(package(), u"Mar 5, 2026"_qs);
        QCOMPARE(sent.text,
                 u"Project: Demo · verdict Park · origin own\n"
                 u"Last commit: Mar 5, 2026\n"
                 u"p1 · agent rule (allows everything) · Bash(*) · runs any command\n"
                 u"p2 · developer item · Derived data · 1 byte · dormant: Demo\n"
                 u"p3 · build leftovers · Build leftovers · made again"_qs);
        QCOMPARE(sent.ids, keys);
    }

    void listingWithoutCleanableItems()
    {
        Package shown = package(true);
        shown.items.erase(shown.items.begin() + 2, shown.items.end());
        shown.items.erase(shown.items.begin());
        const CleanupAdvisor::Payload sent = CleanupAdvisor::payload(shown, std::nullopt);
        QCOMPARE(sent.text, u"Project: Demo · verdict Park · origin foreign (fork, client or team)"_qs);
        QVERIFY(sent.ids.isEmpty());
    }

    void promptFramesTheListing()
    {
        const QString prompt = CleanupAdvisor::prompt(u"LISTING"_qs);
        QVERIFY(prompt.startsWith(u"You advise on cleaning up a project on a Mac."_qs));
        QVERIFY(prompt.contains(
            u"With origin \"foreign\" never \"weg\". Invent nothing.\n\nLISTING\n\nAnswer ONLY with JSON: "_qs));
        QVERIFY(prompt.endsWith(u"{\"p1\": {\"advice\": \"weg|behalten|offen\", \"why\": \"…\"}, …}"_qs));
    }

    void mask_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("a named key keeps its separator") << u"OPENAI_API_KEY: abc def"_qs << u"OPENAI_API_KEY: ***"_qs;
        QTest::newRow("password with =") << u"db password=hunter2"_qs << u"db password=***"_qs;
        QTest::newRow("a key word masks its own line only")
            << u"token\nplain line: value"_qs << u"token\nplain line: value"_qs;
        QTest::newRow("a commit hash") << u"fix 0123456789abcdef0123456789abcdef01234567 now"_qs
                                       << u"fix •••••• now"_qs;
        QTest::newRow("a GitHub token") << u"use ghp_abcDEF123 here"_qs << u"use •••••• here"_qs;
        QTest::newRow("a prefix with too little after it") << u"sk-abc"_qs << u"sk-abc"_qs;
        QTest::newRow("an AWS key id") << u"id AKIAIOSFODNN7 x"_qs << u"id •••••• x"_qs;
        QTest::newRow("a URL with user and password") << u"DATABASE_URL postgres://deploy:hunter2@db.example.com/app"_qs
                                                      << u"DATABASE_URL postgres://***@db.example.com/app"_qs;
        QTest::newRow("a URL with a user alone stays")
            << u"ssh://git@example.com/repo"_qs << u"ssh://git@example.com/repo"_qs;
        QTest::newRow("plain text stays") << u"Derived data of Demo"_qs << u"Derived data of Demo"_qs;
    }
    void mask()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(CleanupAdvisor::mask(text), masked);
    }

    void maskingReachesTheListing()
    {
        Package shown = package();
        shown.project = u"Demo https://me:pw@host"_qs;
        shown.items[0].title = u"Bash(curl -H authorization: Bearer abc)"_qs;
        const QString text = CleanupAdvisor::payload(shown, u"token: abc"_qs).text;
        QVERIFY(!text.contains(u"pw@"_qs));
        QVERIFY(text.contains(u"Bash(curl -H authorization: ***"_qs));
        QVERIFY(text.contains(u"Last commit: token: ***"_qs));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QStringList>("advice"); // "ID=WORD:WHY" sorted
        QTest::newRow("prose around the object")
            << u"Sure! {\"p1\": {\"advice\": \"weg\", \"why\": \"  too wide \"}, \"p2\": {\"advice\": \"behalten\"}} Done."_qs
            << false << QStringList{u"dev|/d/1=behalten:"_qs, u"rule|f|Bash(*)=weg:too wide"_qs};
        QTest::newRow("upper case counts, a padded word does not")
            << u"{\"p1\": {\"advice\": \"WEG\", \"why\": 3}, \"p2\": {\"advice\": \" weg\"}, \"p3\": {\"advice\": \"gone\"}}"_qs
            << false << QStringList{u"rule|f|Bash(*)=weg:"_qs};
        QTest::newRow("someone else's: weg reads offen")
            << u"{\"p1\": {\"advice\": \"weg\", \"why\": \"x\"}, \"p3\": {\"advice\": \"behalten\", \"why\": \"y\"}}"_qs
            << true << QStringList{u"left|/w/demo=behalten:y"_qs, u"rule|f|Bash(*)=offen:x"_qs};
        QTest::newRow("keys not sent and odd members")
            << u"{\"p9\": {\"advice\": \"weg\"}, \"p1\": \"weg\", \"p2\": {\"advice\": 1}}"_qs << false
            << QStringList{};
        QTest::newRow("the only } before the {") << u"} then {"_qs << false << QStringList{};
        QTest::newRow("no JSON") << u"I cannot tell."_qs << false << QStringList{};
        QTest::newRow("not an object") << u"[{}]"_qs << false << QStringList{};
        QTest::newRow("broken JSON") << u"{\"p1\": {\"advice\": }"_qs << false << QStringList{};
    }
    void parse()
    {
        QFETCH(QString, answer);
        QFETCH(bool, foreign);
        QFETCH(QStringList, advice);
        const QHash<QString, Line> read = CleanupAdvisor::parse(answer, keys, foreign);
        QStringList found;
        for (auto line = read.begin(); line != read.end(); ++line)
            found << line.key() + u'=' + CleanupAdvisor::toString(line->advice) + u':' + line->why;
        found.sort();
        QCOMPARE(found, advice);
    }

    void longReasonsAreCut()
    {
        const QString reason = QString(199, u'a') + u"é"_qs;
        const QString answer = u"{\"p1\": {\"advice\": \"offen\", \"why\": \""_qs + reason + u"\"}}"_qs;
        const QHash<QString, Line> read = CleanupAdvisor::parse(answer, keys, false);
        QCOMPARE(read.value(u"rule|f|Bash(*)"_qs).why, QString(140, u'a'));
    }

    void apply()
    {
        const QHash<QString, Line> advice{{u"a"_qs, {Advice::weg, {}}},
                                          {u"b"_qs, {Advice::behalten, {}}},
                                          {u"c"_qs, {Advice::offen, {}}},
                                          {u"d"_qs, {Advice::weg, {}}},
                                          {u"e"_qs, {Advice::behalten, {}}}};
        const QSet<QString> ticked{u"a"_qs, u"b"_qs, u"c"_qs};
        QCOMPARE(CleanupAdvisor::apply(advice, ticked), (QSet<QString>{u"a"_qs, u"c"_qs, u"d"_qs}));
        QCOMPARE(ticked.size(), 3); // the given set stays as it was
        QCOMPARE(CleanupAdvisor::apply({}, ticked), ticked);
    }

    void adviceWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("known");
        QTest::newRow("weg") << u"weg"_qs << true;
        QTest::newRow("behalten") << u"behalten"_qs << true;
        QTest::newRow("offen") << u"offen"_qs << true;
        QTest::newRow("upper case") << u"Weg"_qs << false;
        QTest::newRow("other") << u"remove"_qs << false;
    }
    void adviceWords()
    {
        QFETCH(QString, word);
        QFETCH(bool, known);
        const auto advice = CleanupAdvisor::fromString(word);
        QCOMPARE(advice.has_value(), known);
        if (advice)
            QCOMPARE(CleanupAdvisor::toString(*advice), word);
    }
};

TAVRIN_TEST(CleanupAdvisorTest)
#include "CleanupAdvisorTest.moc"
