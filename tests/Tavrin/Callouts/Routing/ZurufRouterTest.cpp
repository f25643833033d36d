/*
 * Checks how ZurufRouter reads a spoken or typed line: which type of callout it opens with, and
 * which known project it means. Text is cut into tokens, and names, aliases and tokens are
 * squashed to one spelling so they can be compared as keys. matchProject looks behind pointer
 * words such as "for", at the first word and then anywhere, while matchNames does a stricter job
 * on a subject and a body. In both, more than one hit counts as none, so a doubtful line gets no
 * project rather than a wrong one.
 */
#include "Tavrin/Callouts/ZurufRouter.h"
#include "tests/Tavrin/Callouts/Routing/RoutingFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using ZurufRouter::Candidate;

namespace {

using OptionalType = std::optional<ZurufType>;

// Each entry covers another way to be found: Brain Graph by its alias, MailKit by its camel-case
// name in one or two tokens, Disk Map Tool by the initials dmt.
std::vector<Candidate> workedCandidates()
{
    return {{u"Brain Graph"_qs, u"/p/brain"_qs, {u"hirn"_qs}},
            {u"MailKit"_qs, u"/p/mailkit"_qs, {}},
            {u"Disk Map Tool"_qs, u"/p/dmt"_qs, {u"dm"_qs}}};
}

// Turns "no match" into an empty string, so an empty path in the tables below means that nothing
// may be found.
QString matchedPath(const std::optional<Candidate>& hit)
{
    return hit ? hit->path : QString();
}

} // namespace

// Lets a candidate list be a table column. The macro specialises a Qt template, so it stands at
// global scope, outside the unnamed namespace, and ahead of the first use of the type.
Q_DECLARE_METATYPE(std::vector<Candidate>)

class ZurufRouterTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tokenize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        // Dash and underscore belong to a token, so "brain-graph" stays one token, whereas "Brain
        // Graph" gives two that the matcher has to join.
        QTest::newRow("joined by dash and underscore")
            << u"to-do brain-graph my_app"_qs << QStringList{u"to-do"_qs, u"brain-graph"_qs, u"my_app"_qs};
        QTest::newRow("punctuation cuts, case kept")
            << u"Brain Graph: ok!"_qs << QStringList{u"Brain"_qs, u"Graph"_qs, u"ok"_qs};
        QTest::newRow("umlauts and digits stay") << u"für v2.0"_qs << QStringList{u"für"_qs, u"v2"_qs, u"0"_qs};
        QTest::newRow("all punctuation") << u"?!… ,"_qs << QStringList{};
        // The combining mark must not cut the word in two, and the token comes back in composed
        // form, so it equals the same word typed normally.
        QTest::newRow("decomposed letter stays one token")
            << QString(u"fu\u0308r x"_qs) << QStringList{u"für"_qs, u"x"_qs};
    }
    void tokenize()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        QCOMPARE(ZurufRouter::tokenize(text), tokens);
    }

    // Lower case without separators: "Brain-Graph" and "brain graph" both become "braingraph".
    // Umlauts are kept, so "für" does not turn into "fur".
    void squash_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("dash") << u"Brain-Graph"_qs << u"braingraph"_qs;
        QTest::newRow("blank") << u"brain graph"_qs << u"braingraph"_qs;
        QTest::newRow("underscore") << u"My_App"_qs << u"myapp"_qs;
        QTest::newRow("diacritics stay") << u"Für"_qs << u"für"_qs;
        QTest::newRow("canonical equivalents agree") << QString(u"Fu\u0308r"_qs) << u"für"_qs;
    }
    void squash()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QCOMPARE(ZurufRouter::squash(text), key);
    }

    void leadingType_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalType>("type");
        QTest::addColumn<QString>("rest");
        // Only the type word is removed. "für" stays at the front of the rest, so the pointer to
        // the project is not lost.
        QTest::newRow("german idea with pointer")
            << u"Idee für Brain Graph: Knoten einfärben"_qs << OptionalType(ZurufType::Idee)
            << u"für Brain Graph: Knoten einfärben"_qs;
        // A digit ends the type word but a letter does not, which is what keeps "ideal" in the
        // next row from being read as "idea" plus "l".
        QTest::newRow("digit follows") << u"Idea2 something"_qs << OptionalType(ZurufType::Idee) << u"2 something"_qs;
        QTest::newRow("letter follows") << u"ideal world"_qs << OptionalType() << u"ideal world"_qs;
        QTest::newRow("dash and blanks trimmed")
            << u"  remember  - Brain graph"_qs << OptionalType(ZurufType::Merken) << u"Brain graph"_qs;
        // The plural is taken whole; stopping at "Idea" would leave an "s" behind it.
        QTest::newRow("longer form first") << u"Ideas: more"_qs << OptionalType(ZurufType::Idee) << u"more"_qs;
        QTest::newRow("phrase") << u"Keep in mind, milk"_qs << OptionalType(ZurufType::Merken) << u"milk"_qs;
        QTest::newRow("brand new") << u"brand new: a game"_qs << OptionalType(ZurufType::Neu) << u"a game"_qs;
        QTest::newRow("to-do") << u"To-do – call Rolf"_qs << OptionalType(ZurufType::Auftrag) << u"call Rolf"_qs;
        QTest::newRow("word alone") << u"Bug"_qs << OptionalType(ZurufType::Problem) << QString();
        QTest::newRow("empty") << QString() << OptionalType() << QString();
        // Without a type the rest loses only its outer blanks. Punctuation is trimmed just behind
        // a type word that was found.
        QTest::newRow("punctuation only") << u" ?! "_qs << OptionalType() << u"?!"_qs;
    }
    void leadingType()
    {
        QFETCH(QString, text);
        QFETCH(OptionalType, type);
        QFETCH(QString, rest);
        const ZurufRouter::LeadingType found = ZurufRouter::leadingType(text);
        QCOMPARE(found.type, type);
        QCOMPARE(found.rest, rest);
    }

    // An empty expectation means no initials. A name needs at least two parts, split at separators
    // and where a capital follows a lower-case letter or a digit.
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("one word") << u"Rovivo"_qs << QString();
        // A run of capitals is not split, so this is one part and has no initials.
        QTest::newRow("capitals in a row") << u"JSONKit"_qs << QString();
        QTest::newRow("three words") << u"Disk Map Tool"_qs << u"dmt"_qs;
        QTest::newRow("camel case") << u"MailKit"_qs << u"mk"_qs;
        // Splits into "my" and "MCPServer", since only the step from "y" to "M" starts a new part.
        QTest::newRow("run of capitals after lower") << u"myMCPServer"_qs << u"mm"_qs;
        // The parts are "Tool2" and "Go": the digit closes the first part and does not open one of
        // its own.
        QTest::newRow("digit stays in part") << u"Tool2Go"_qs << u"tg"_qs;
        QTest::newRow("separators") << u"brain_graph.app"_qs << u"bga"_qs;
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(ZurufRouter::initials(name).value_or(QString()), initials);
    }

    void nameKeys()
    {
        QCOMPARE(ZurufRouter::nameKeys(u"Disk Map Tool"_qs), (QStringList{u"diskmaptool"_qs, u"dmt"_qs}));
        // The initials would be "the", an everyday word that would hit nearly any English line, so
        // only the full name is a key.
        QCOMPARE(ZurufRouter::nameKeys(u"The Hidden Engine"_qs), QStringList{u"thehiddenengine"_qs});
        // Two letters are too short for a key, so such a project can be found only through an
        // alias.
        QCOMPARE(ZurufRouter::nameKeys(u"AI"_qs), QStringList{});
    }

    void nicknameCandidate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("nickname");
        QTest::newRow("after a pointer word") << u"Idea for Shop: coupons"_qs << u"shop"_qs;
        // Nothing follows the pointer word, so the first word is taken instead.
        QTest::newRow("pointer word last") << u"Rovivo about"_qs << u"rovivo"_qs;
        // The first pointer settles it: "today" is a stop word, and the later "for shop" is not
        // tried.
        QTest::newRow("stop word after pointer") << u"Idea for today and for shop"_qs << QString();
        QTest::newRow("short word after pointer") << u"note on it"_qs << QString();
        // "in" leads to a project in matchProject, where the name must be a known one. Here any
        // word could follow it, so it suggests nothing.
        QTest::newRow("in is no nickname pointer") << u"bug in Kasse crashes"_qs << QString();
        QTest::newRow("opener first") << u"Maybe rewrite it"_qs << QString();
        // The type word and its colon go first, which makes "Kasse" the first word.
        QTest::newRow("first word after type") << u"Task: Kasse needs tests"_qs << u"kasse"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void nicknameCandidate()
    {
        QFETCH(QString, text);
        QFETCH(QString, nickname);
        QCOMPARE(ZurufRouter::nicknameCandidate(text).value_or(QString()), nickname);
    }

    void matchProject_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<Candidate>>("candidates");
        QTest::addColumn<bool>("aliasesAnywhere");
        QTest::addColumn<QString>("path");
        const std::vector<Candidate> worked = workedCandidates();
        QTest::newRow("pointer joins two tokens")
            << u"Idee für Brain Graph: Knoten einfärben"_qs << worked << false << u"/p/brain"_qs;
        QTest::newRow("alias as first word") << u"hirn: neue Farben"_qs << worked << false << u"/p/brain"_qs;
        QTest::newRow("initials anywhere") << u"Task: dmt braucht Tests"_qs << worked << false << u"/p/dmt"_qs;
        // Keys must be equal, not just begin alike: "diskmap" is not "diskmaptool".
        QTest::newRow("partial name is nothing") << u"note re Disk Map: größer"_qs << worked << false << QString();
        // No pointer is needed for a name. Neighbouring tokens are joined, so "mail" and "kit"
        // give the key "mailkit".
        QTest::newRow("pair of tokens anywhere") << u"the mail kit is down"_qs << worked << false << u"/p/mailkit"_qs;
        // An alias may be an ordinary word, here in the middle of a line, so without the flag it
        // counts only as the first word or after a pointer.
        QTest::newRow("alias elsewhere needs the flag") << u"neue hirn Farben"_qs << worked << false << QString();
        QTest::newRow("alias elsewhere with the flag") << u"neue hirn Farben"_qs << worked << true << u"/p/brain"_qs;
        QTest::newRow("alias after pointer counts without the flag")
            << u"idea for hirn"_qs << worked << false << u"/p/brain"_qs;
        QTest::newRow("empty") << QString() << worked << true << QString();
        QTest::newRow("two named anywhere is a tie") << u"mailkit and braingraph"_qs << worked << false << QString();
        // Hits are counted per list entry, even when the path is the same, so callers must pass
        // each project once.
        QTest::newRow("a candidate listed twice never matches")
            << u"for mailkit"_qs << std::vector<Candidate>{worked.at(1), worked.at(1)} << false << QString();
        const std::vector<Candidate> sameKey{{u"Shop"_qs, u"/a/shop"_qs, {}},
                                             {u"Kasse"_qs, u"/a/kasse"_qs, {u"shop"_qs}}};
        // "shop" is the name of one project and an alias of the other, so the first pointer
        // decides nothing and the search goes on to "in kasse", which fits one. Searching anywhere
        // would have tied, since both names occur.
        QTest::newRow("same key after pointer: next pointer decides")
            << u"for shop, in kasse"_qs << sameKey << false << u"/a/kasse"_qs;
        const std::vector<Candidate> twoLetters{{u"AI"_qs, u"/a/ai"_qs, {u"kai"_qs}}};
        QTest::newRow("two-letter name no key") << u"work on AI today"_qs << twoLetters << false << QString();
        // The flag is off and "kai" is not the first word; it counts because it follows the
        // pointer "on".
        QTest::newRow("two-letter name by alias") << u"work on kai today"_qs << twoLetters << false << u"/a/ai"_qs;
        const std::vector<Candidate> common{{u"The Hidden Engine"_qs, u"/a/the"_qs, {}}};
        QTest::newRow("initials that are a common word") << u"the idea"_qs << common << false << QString();
        QTest::newRow("pointer followed by one token") << u"bug in mailkit"_qs << worked << false << u"/p/mailkit"_qs;
    }
    void matchProject()
    {
        QFETCH(QString, text);
        QFETCH(std::vector<Candidate>, candidates);
        QFETCH(bool, aliasesAnywhere);
        QFETCH(QString, path);
        QCOMPARE(matchedPath(ZurufRouter::matchProject(text, candidates, aliasesAnywhere)), path);
    }

    void matchNames_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("path");
        // In the body a name counts only when capitalised. If "mail kit" counted too, two projects
        // would tie and the result would be empty.
        QTest::newRow("capitalised in the body") << u"Invoice"_qs << u"mail kit and Brain Graph"_qs << u"/p/brain"_qs;
        QTest::newRow("lower case in the body") << QString() << u"mailkit is down"_qs << QString();
        QTest::newRow("lower case in the subject") << u"mailkit is down"_qs << QString() << u"/p/mailkit"_qs;
        // A hit in the subject ends the search, so the other project in the body causes no tie.
        QTest::newRow("subject wins") << u"MailKit"_qs << u"Brain Graph"_qs << u"/p/mailkit"_qs;
        QTest::newRow("three-letter key never counts") << u"zed news"_qs << QString() << QString();
        // Two hits in the subject are a tie, and a tie yields no project.
        QTest::newRow("both in the subject") << u"MailKit vs Brain Graph"_qs << QString() << QString();
    }
    void matchNames()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, path);
        std::vector<Candidate> candidates = workedCandidates();
        // Added for the three-letter row: without a project called Zed in the list, "zed news"
        // would find nothing whatever the length rule says.
        candidates.push_back({u"Zed"_qs, u"/p/zed"_qs, {u"zd"_qs}});
        QCOMPARE(matchedPath(ZurufRouter::matchNames(subject, body, candidates)), path);
    }
};

TAVRIN_TEST(ZurufRouterTest)

#include "ZurufRouterTest.moc"
