/*
 * Checks how the words of a callout settle its type and project, and what is done when they do
 * not. The router tries project names and nicknames first and the vocabulary second. The follow-up
 * functions offer projects to choose from, learn a nickname from the choice, put the question off
 * or work a free answer into the text. The ParaBook links both sides: a nickname learnt from one
 * answer is what routes the next callout.
 */
#include "Tavrin/Callouts/CalloutRouter.h"
#include "Tavrin/Callouts/CalloutFollowUp.h"
#include "tests/Tavrin/Callouts/Routing/RoutingFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::knownProject;
using test::textCallout;

namespace {

using RoutedType = std::optional<ZurufType>;

const QDateTime routerNow = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// Two projects share the name api in different folders, so that name alone cannot decide. The
// order matters as well, because the candidate test reads its results by index.
std::vector<FolderCache> routerProjects()
{
    return {knownProject(u"Shop"_qs, u"/p/shop"_qs), knownProject(u"Kasse"_qs, u"/p/kasse"_qs),
            knownProject(u"api"_qs, u"/work/api"_qs), knownProject(u"api"_qs, u"/play/api"_qs)};
}

// Kasse's words include one of two letters and the name of another project, shop. The first must
// be left out and the second must lose against the project of that name.
ParaBook routerBook()
{
    ParaBook book;
    book.aliases.insert(u"laden"_qs, u"/p/shop"_qs);
    book.vocab.insert(u"/p/kasse"_qs, {{u"till"_qs, u"ks"_qs, u"shop"_qs}, {u"pos"_qs}, routerNow});
    return book;
}

} // namespace

class CalloutRouterTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty expected type means the callout stays untyped, and a null project means none was
    // set.
    void route_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("spoken"); // the words said with a link
        QTest::addColumn<RoutedType>("typedBefore");
        QTest::addColumn<bool>("userDecided");
        QTest::addColumn<bool>("inArea");
        QTest::addColumn<RoutedType>("type");
        QTest::addColumn<QString>("project");
        QTest::newRow("name") << u"Idea for Shop: coupons"_qs << QString() << RoutedType() << false << false
                              << RoutedType(ZurufType::Idee) << u"/p/shop"_qs;
        QTest::newRow("learnt nickname") << u"laden: new shelf"_qs << QString() << RoutedType() << false << false
                                         << RoutedType() << u"/p/shop"_qs;
        QTest::newRow("vocabulary") << u"the till is broken"_qs << QString() << RoutedType() << false << false
                                    << RoutedType() << u"/p/kasse"_qs;
        // shop is the name of one project and a word of Kasse. The names are tried first, so Kasse
        // is not reached.
        QTest::newRow("name wins over vocabulary") << u"bug in shop"_qs << QString() << RoutedType() << false << false
                                                   << RoutedType(ZurufType::Problem) << u"/p/shop"_qs;
        QTest::newRow("two-letter vocabulary is left out")
            << u"ks is down"_qs << QString() << RoutedType() << false << false << RoutedType() << QString();
        QTest::newRow("typed without a project") << u"Question: why?"_qs << QString() << RoutedType() << false << false
                                                 << RoutedType(ZurufType::Frage) << QString();
        // The text holds the word shop, but a callout of type Neu is about something that has no
        // project yet.
        QTest::newRow("brand new looks for no project") << u"brand new shop game"_qs << QString() << RoutedType()
                                                        << false << false << RoutedType(ZurufType::Neu) << QString();
        // Here and in the next row only the search for a project is skipped; the type is still
        // read from the text.
        QTest::newRow("the user chose no project") << u"Idea for Shop"_qs << QString() << RoutedType() << true << false
                                                   << RoutedType(ZurufType::Idee) << QString();
        QTest::newRow("already in an area") << u"Idea for Shop"_qs << QString() << RoutedType() << false << true
                                            << RoutedType(ZurufType::Idee) << QString();
        // The words alone would give Idee, so this shows that a type already set wins while the
        // project is still looked up.
        QTest::newRow("a type stays") << u"Idea for Shop"_qs << QString() << RoutedType(ZurufType::Frage) << false
                                      << false << RoutedType(ZurufType::Frage) << u"/p/shop"_qs;
        // The address contains shop, but an address is not searched for names.
        QTest::newRow("link without words") << u"https://example.org/shop"_qs << QString() << RoutedType() << false
                                            << false << RoutedType() << QString();
        // The spoken words are searched in place of the link. They give the project, yet the type
        // stays open, although the same words without a link give Idee.
        QTest::newRow("link routed by its words, untyped")
            << u"https://example.org/x"_qs << u"Idea for Shop"_qs << RoutedType() << false << false << RoutedType()
            << u"/p/shop"_qs;
    }
    void route()
    {
        QFETCH(QString, raw);
        QFETCH(QString, spoken);
        QFETCH(RoutedType, typedBefore);
        QFETCH(bool, userDecided);
        QFETCH(bool, inArea);
        QFETCH(RoutedType, type);
        QFETCH(QString, project);
        Find find = textCallout(raw);
        if (!spoken.isNull())
            find.text = spoken;
        find.type = typedBefore;
        // Du without a project records that the user wants none, which the router has to respect.
        if (userDecided)
            find.assignedBy = Find::Assignment::Du;
        if (inArea)
            find.area = QUuid::createUuid();
        const Find routed = CalloutRouter(routerProjects(), routerBook()).route(find);
        QCOMPARE(routed.type, type);
        QCOMPARE(routed.project.value_or(QString()), project);
        const bool placed = !project.isEmpty();
        // Any placement by the router is marked Name, a hit in the vocabulary included. Without
        // one the earlier mark must survive, such as Du in the row where the user chose no
        // project.
        QCOMPARE(routed.assignedBy, placed ? std::optional(Find::Assignment::Name) : find.assignedBy);
        QCOMPARE(routed.area, find.area);
    }

    void candidatesCarryNicknamesAndVocabulary()
    {
        // The candidates follow the order of the projects, so index 0 is Shop and index 1 is
        // Kasse. Projects without a nickname are listed too, with no aliases.
        const std::vector<ZurufRouter::Candidate> names = CalloutRouter::zurufCandidates(routerProjects(),
                                                                                         routerBook());
        QCOMPARE(names.size(), size_t(4));
        QCOMPARE(names.at(0).aliases, QStringList{u"laden"_qs});
        QCOMPARE(names.at(1).aliases, QStringList{});
        const std::vector<ZurufRouter::Candidate> words = CalloutRouter::vocabCandidates(routerProjects(),
                                                                                         routerBook());
        QCOMPARE(words.at(1).aliases, (QStringList{u"till"_qs, u"shop"_qs})); // "ks" is too short
        QCOMPARE(words.at(0).aliases, QStringList{});
    }

    void learningANickname()
    {
        const std::vector<FolderCache> projects = routerProjects();
        ParaBook book;
        // The nickname is taken from the phrase and stored in lower case, Laden as laden. The
        // return value tells whether the book has changed.
        QVERIFY(CalloutFollowUp::learnAlias(book, u"Idea for Laden: shelves"_qs, u"/p/kasse"_qs, projects));
        QCOMPARE(book.aliases, (QMap<QString, QString>{{u"laden"_qs, u"/p/kasse"_qs}}));
        // The text routes there now: nothing new.
        QVERIFY(!CalloutFollowUp::learnAlias(book, u"Idea for Laden: shelves"_qs, u"/p/kasse"_qs, projects));
        // Another choice for the same nickname replaces it.
        QVERIFY(CalloutFollowUp::learnAlias(book, u"Idea for Laden: shelves"_qs, u"/p/shop"_qs, projects));
        QCOMPARE(book.aliases.value(u"laden"_qs), u"/p/shop"_qs);
        // A project's own name is no nickname, nor is a text without one.
        QVERIFY(!CalloutFollowUp::learnAlias(book, u"note on Shop"_qs, u"/p/kasse"_qs, projects));
        // The phrase has the same shape as the one with Laden, so the word today itself has to be
        // turned down.
        QVERIFY(!CalloutFollowUp::learnAlias(book, u"Idea for today"_qs, u"/p/kasse"_qs, projects));
        QCOMPARE(book.aliases.size(), 1);
    }

    void followUpOptions()
    {
        Find find = textCallout(u"something"_qs);
        // One name can give several options: api stands for two folders, each labelled with its
        // parent folder to tell them apart. Those two fill the list, so Shop is cut although it is
        // only the second name.
        find.related = {{u"api"_qs, u"a"_qs}, {u"Shop"_qs, u"b"_qs}, {u"Missing"_qs, u"c"_qs}};
        const std::vector<CalloutFollowUp::ProjectOption> options = CalloutFollowUp::rueckfrageProjects(
            find, routerProjects());
        const std::vector<CalloutFollowUp::ProjectOption> expected{{u"api · work"_qs, u"/work/api"_qs},
                                                                   {u"api · play"_qs, u"/play/api"_qs}};
        QCOMPARE(options, expected); // the third related project is not offered
        // A name without a project is skipped and a repeated one adds nothing. What remains is a
        // single Shop, which needs no folder in its label.
        find.related = {{u"Missing"_qs, u"c"_qs}, {u"Shop"_qs, u"b"_qs}, {u"Shop"_qs, u"again"_qs}};
        const std::vector<CalloutFollowUp::ProjectOption> single{{u"Shop"_qs, u"/p/shop"_qs}};
        QCOMPARE(CalloutFollowUp::rueckfrageProjects(find, routerProjects()), single);
        // The question quotes the callout's label, and three fixed choices follow the projects
        // offered.
        const CalloutFollowUp::Rueckfrage question = CalloutFollowUp::rueckfrage(find, single);
        QCOMPARE(question.question, u"Where does “something” belong?"_qs);
        QCOMPARE(question.options, (QStringList{u"Shop"_qs, u"Brand New"_qs, u"Later"_qs, u"Forget It"_qs}));
    }

    void uniqueFolder()
    {
        // The name must match exactly and only once. api belongs to two folders and shop differs
        // in case, so both give null.
        QCOMPARE(CalloutFollowUp::uniqueFolder(u"Shop"_qs, routerProjects())->path, u"/p/shop"_qs);
        QCOMPARE(CalloutFollowUp::uniqueFolder(u"api"_qs, routerProjects()), nullptr);
        QCOMPARE(CalloutFollowUp::uniqueFolder(u"shop"_qs, routerProjects()), nullptr);
    }

    void snoozing()
    {
        ParaBook book;
        const QUuid id = QUuid::createUuid();
        // Snoozes are kept under the id in upper case without braces, so the lookup must use the
        // same spelling.
        const QString key = id.toString(QUuid::WithoutBraces).toUpper();
        book.snoozed.insert(u"OLD"_qs, routerNow);
        book.snoozed.insert(u"LATER"_qs, routerNow.addDays(1));
        book.snoozed.insert(u"SOON"_qs, routerNow.addSecs(10)); // over by the second snooze
        CalloutFollowUp::snoozeRueckfrage(book, id, routerNow);
        CalloutFollowUp::snoozeRueckfrage(book, id, routerNow.addSecs(1800));
        // The second snooze replaces the first and counts from its own moment: 1800 seconds plus a
        // day of 86400 is 88200 seconds after routerNow.
        QCOMPARE(book.snoozed.value(key), routerNow.addSecs(1800 + 86400));
        // An id starts with a digit or a letter from A to F, so it sorts before LATER whatever id
        // was drawn.
        QCOMPARE(book.snoozed.keys(), (QStringList{key, u"LATER"_qs})); // the expired one is gone
    }

    void freeTextAnswer()
    {
        // With no text set, the answer is put in front of the raw words.
        Find find = textCallout(u"raw words"_qs);
        QCOMPARE(CalloutFollowUp::withAnswer(find, u"the garden"_qs), u"Answer: the garden\nraw words"_qs);
        // Once there is a text it is used in place of the raw words. Earlier answer lines are
        // removed wherever they stand, first or last, so answers do not pile up.
        find.text = u"Answer: old\nclean words\nAnswer: older"_qs;
        QCOMPARE(CalloutFollowUp::withAnswer(find, u"new"_qs), u"Answer: new\nclean words"_qs);
    }
};

TAVRIN_TEST(CalloutRouterTest)

#include "CalloutRouterTest.moc"
