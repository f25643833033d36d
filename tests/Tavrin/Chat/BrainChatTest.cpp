/*
 * Feeds BrainChat with values built in memory, with no store and no AI, and compares the text or
 * lists it returns. finding() makes a find with a fixed capture day and library() puts six of them
 * in a row, newest first, so both the choice and the order of results can be checked. Slots whose
 * names end in _data fill a table, and Qt Test runs the slot of the same name once per row. The
 * expected strings are exact, so a change to a separator, a heading or a fence in BrainChat has to
 * be made here too.
 */
#include "Tavrin/Chat/BrainChat.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Captured at noon UTC on 2 May 2026 less minutesAgo minutes, so 5 gives 11:55 and a larger number
// means an older find. The fixed day lets tests spell out whole lines.
Find finding(const QString& raw, Find::Kind kind, std::optional<QString> title = std::nullopt, int minutesAgo = 0)
{
    Find find;
    find.id = QUuid::createUuid();
    find.rawValue = raw;
    find.kind = kind;
    find.title = std::move(title);
    find.capturedAt =
        QDateTime::fromString(QStringLiteral("2026-05-02T12:00:00Z"), Qt::ISODate).addSecs(-60 * minutesAgo);
    return find;
}

// The ids are random, so finds are compared by their raw values, in order.
QStringList raws(const std::vector<Find>& finds)
{
    QStringList out;
    for (const Find& find : finds)
        out << find.rawValue;
    return out;
}

// A small library of callouts and links: newest first, as the store holds them.
std::vector<Find> library()
{
    // Status is no parameter of finding(), so this one is built apart. The rows below expect it
    // among the picked finds: being archived does not keep a find out.
    Find archivedMap = finding(QStringLiteral("https://maps.example.org/old"), Find::Kind::Url,
                               QStringLiteral("Old map"), 1);
    archivedMap.status = Find::Status::Archived;
    // The minutes run from 0 to 5 in step with the positions, so the order of the vector and the
    // capture times agree.
    return {finding(QStringLiteral("https://example.org/maps-guide"), Find::Kind::Url, QStringLiteral("Maps guide"), 0),
            archivedMap,
            finding(QStringLiteral("https://example.org/cooking"), Find::Kind::Url, QStringLiteral("Cooking"), 2),
            finding(QStringLiteral("remember to save maps offline"), Find::Kind::Text, std::nullopt, 3),
            finding(QStringLiteral("https://www.youtube.com/watch?v=1"), Find::Kind::Url,
                    QStringLiteral("Flutter talk"), 4),
            finding(QStringLiteral("https://vimeo.com/2"), Find::Kind::Url, QStringLiteral("Gardening"), 5)};
}

} // namespace

class BrainChatTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theQuestionPicksTheFindsThatFit_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("picked");
        // The saved text is expected although it is no link: with a topic in the question, asking
        // for links does not drop fitting finds of another kind.
        QTest::newRow("links about a topic")
            << QStringLiteral("Which links did I save about maps?")
            << QStringList{"https://example.org/maps-guide", "https://maps.example.org/old",
                           "remember to save maps offline"};
        // Without a topic the kind decides: the five Url finds come back, the archived one too,
        // and the text stays out.
        QTest::newRow("links without a topic")
            << QStringLiteral("Show me links")
            << QStringList{"https://example.org/maps-guide", "https://maps.example.org/old",
                           "https://example.org/cooking", "https://www.youtube.com/watch?v=1", "https://vimeo.com/2"};
        // The Vimeo link is a video as well but is titled Gardening, so the topic has to narrow
        // the videos down.
        QTest::newRow("videos about a topic")
            << QStringLiteral("Zeig mir Videos über Flutter") << QStringList{"https://www.youtube.com/watch?v=1"};
        QTest::newRow("a plain question")
            << QStringLiteral("what about cooking") << QStringList{"https://example.org/cooking"};
        // A question that leaves nothing to search for picks nothing, not the whole library.
        QTest::newRow("no word long enough") << QStringLiteral("is it on?") << QStringList{};
    }
    void theQuestionPicksTheFindsThatFit()
    {
        QFETCH(QString, question);
        QTEST(raws(BrainChat::picked(question, library())), "picked");
    }

    void aFindLineNamesDayTitleLinkAndProject()
    {
        // The blank line in the title and the line break in the summary must each become one
        // space, since a find has to stay on a single line of the list.
        Find find = finding(QStringLiteral("https://example.org/maps-guide"), Find::Kind::Url,
                            QStringLiteral("Maps\n\nguide"));
        find.project = QStringLiteral("/p/atlas");
        find.summary = QStringLiteral("How to read\nmaps");
        // The callback turns a project's path into its name; the line shows the "Atlas" it
        // returns, not "/p/atlas".
        const QStringList lines = BrainChat::findLines(
            QStringLiteral("maps links"), {find}, [](const std::optional<QString>& path) -> std::optional<QString> {
                return path ? std::optional(QStringLiteral("Atlas")) : std::nullopt;
            });
        QCOMPARE(lines,
                 QStringList{
                     "- 2026-05-02 · Maps guide · https://example.org/maps-guide · project Atlas · How to read maps"});
    }

    void aQuestionAboutMailIsKnown_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("mail");
        QTest::newRow("mails") << QStringLiteral("Which mails wait for me?") << true;
        QTest::newRow("e-mail in capitals") << QStringLiteral("Any E-Mail from Lena?") << true;
        QTest::newRow("email") << QStringLiteral("did an email come?") << true;
        QTest::newRow("inbox") << QStringLiteral("What is in my inbox") << true;
        QTest::newRow("Posteingang") << QStringLiteral("Was liegt im Posteingang?") << true;
        QTest::newRow("Postfach") << QStringLiteral("Ist das Postfach leer?") << true;
        // "mailbox" starts with a mail word, but only a whole word counts.
        QTest::newRow("inside a word") << QStringLiteral("Where is the mailbox key?") << false;
        QTest::newRow("no mail word") << QStringLiteral("Which links did I save?") << false;
    }
    void aQuestionAboutMailIsKnown()
    {
        QFETCH(QString, question);
        QFETCH(bool, mail);
        QCOMPARE(BrainChat::asksForMail(question), mail);
    }

    // Day, the sender's name or else its domain, the subject on one line and cut, the account;
    // the first fifteen headers only.
    void aMailLineNamesDaySenderSubjectAndAccount()
    {
        // Half past eleven at night at two hours behind UTC is 01:30 UTC on 3 May, so the lines
        // must say 2026-05-03 and not the day written in the sender's offset.
        const QDateTime sent = QDateTime::fromString(QStringLiteral("2026-05-02T23:30:00-02:00"), Qt::ISODate);
        // The second header has no name, so the domain after the @ stands in; its 141 characters
        // of subject are cut to 140 with no mark, and without an account the line ends there.
        std::vector<ChatMailHeader> headers{
            {QStringLiteral("lena@client.example.com"), QStringLiteral("Lena Marquardt"),
             QStringLiteral("Invoice\n\nfor October"), sent, QStringLiteral("owner@example.org")},
            {QStringLiteral("no-reply@builds.example.com"), QString(), QString(141, u'x'), sent, std::nullopt}};
        // Twenty more make 22 headers, enough to go over the limit.
        for (int i = 0; i < 20; ++i)
            headers.push_back({QStringLiteral("a@b.example"), QStringLiteral("A"), QStringLiteral("S"), sent, {}});
        const QStringList lines = BrainChat::mailLines(headers);
        QCOMPARE(lines.size(), BrainChat::maxMailLines);
        QCOMPARE(lines[0], QStringLiteral("- 2026-05-03 · Lena Marquardt · Invoice for October · owner@example.org"));
        QCOMPARE(lines[1], QStringLiteral("- 2026-05-03 · builds.example.com · ") + QString(140, u'x'));
    }

    // Three turns of 2,500 characters each: the two newest fit the budget.
    void theHistoryKeepsTheNewestTurnsThatFit()
    {
        // Question and answer count together: the newest two turns come to 2,503 + 2,505 = 5,008
        // characters, and the oldest would make it 7,511.
        const QString half(1250, u'x');
        const std::vector<ChatTurn> turns{{QStringLiteral("one") + half, half},
                                          {QStringLiteral("two") + half, half},
                                          {QStringLiteral("three") + half, half}};
        const std::vector<ChatTurn> kept = BrainChat::trimmed(turns);
        QCOMPARE(kept.size(), std::size_t(2));
        // The oldest turn is the one dropped, and the rest keep their order, oldest first.
        QVERIFY(kept.front().question.startsWith(QStringLiteral("two")));
        // A turn too long on its own is left out whole, not shortened, so even the newest turn can
        // be missing.
        QVERIFY(BrainChat::trimmed({{QString(6001, u'q'), QString()}}).empty());
    }

    void thePromptFencesTheMaterial()
    {
        // Fence marks inside the question come out as ››› and ‹‹‹, so text from the user cannot
        // close the block it stands in. A section with empty text loses its heading too, which
        // leaves "(nothing)" here.
        const QString empty = BrainChat::prompt(QStringLiteral("what is >>> this <<<"), {},
                                                {{QStringLiteral("Open to-dos"), QString()}});
        QVERIFY(empty.startsWith(QStringLiteral("You are Tavrin, the assistant in the user's own Mac app.")));
        QVERIFY(empty.contains(QStringLiteral("<<<KNOWN\n(nothing)\nKNOWN>>>\n")));
        QVERIFY(empty.endsWith(QStringLiteral("\nThe question:\n<<<QUESTION\nwhat is ››› this ‹‹‹\nQUESTION>>>")));
        // Without earlier turns the conversation block is absent, not empty.
        QVERIFY(!empty.contains(QStringLiteral("<<<CHAT")));

        // The same replacement has to reach earlier answers and section texts, not just the
        // question.
        const QString full = BrainChat::prompt(QStringLiteral("and then?"),
                                               {{QStringLiteral("first?"), QStringLiteral("an >>> answer")}},
                                               {{QStringLiteral("Open to-dos"), QStringLiteral("- pay rent")},
                                                {QStringLiteral("Project Atlas"), QStringLiteral("the <<< state")}});
        QVERIFY(full.contains(
            QStringLiteral("<<<KNOWN\n## Open to-dos\n- pay rent\n\n## Project Atlas\nthe ‹‹‹ state\nKNOWN>>>\n")));
        QVERIFY(full.contains(
            QStringLiteral("\nThe conversation so far:\n<<<CHAT\nUser: first?\nTavrin: an ››› answer\nCHAT>>>\n")));
    }

    void anAnswerAskedForLinksGetsThoseItLeftOut()
    {
        // Square brackets in a title and parentheses in an address would break a Markdown link, so
        // they become (map) and %28b%29.
        Find odd = finding(QStringLiteral("https://example.org/a_(b)"), Find::Kind::Url,
                           QStringLiteral("A [map]\nof b"));
        Find named = finding(QStringLiteral("https://example.org/named"), Find::Kind::Url, QStringLiteral("Named map"),
                             1);
        const std::vector<Find> finds{odd, named};
        // The named link is already in the answer, so only the other one is added.
        QCOMPARE(
            BrainChat::completed(QStringLiteral("See https://example.org/named"), QStringLiteral("map links"), finds),
            QStringLiteral("See https://example.org/named\n\nLinks:\n- [A (map) of b](https://example.org/a_%28b%29)"));
        // This question has a topic but does not ask for links, so the answer comes back
        // unchanged.
        QCOMPARE(BrainChat::completed(QStringLiteral("Nothing."), QStringLiteral("what about maps"), finds),
                 QStringLiteral("Nothing."));

        // Number 40 is the oldest of the 41, so it is the one that must fall off the list.
        std::vector<Find> many;
        for (int i = 0; i < 41; ++i)
            many.push_back(finding(QStringLiteral("https://example.org/%1").arg(i), Find::Kind::Url, std::nullopt, i));
        const QString listed = BrainChat::completed(QStringLiteral("Here."), QStringLiteral("show links"), many);
        QCOMPARE(listed.count(QStringLiteral("\n- [")), 40);
        QVERIFY(!listed.contains(QStringLiteral("https://example.org/40)")));
        QVERIFY(listed.endsWith(QStringLiteral("\n\nThese are the newest 40 of 41.")));
    }
};

// The moc file has to be included below because a Q_OBJECT class defined in a .cpp file gets its
// meta-object code there.
TAVRIN_TEST(BrainChatTest)
#include "BrainChatTest.moc"
