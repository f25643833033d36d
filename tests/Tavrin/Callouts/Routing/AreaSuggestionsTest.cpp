/*
 * Checks area suggestions in three stages: the project list and the book become a prompt, the
 * answer to it becomes proposals, and the proposals become areas with folder paths. One numbering
 * ties the stages together: P1 is the first project in the list, so the last stage needs the same
 * list in the same order as the prompt had. The book adds each project's words to the prompt and
 * holds the area names already in use.
 */
#include "Tavrin/Callouts/AreaSuggestions.h"
#include "tests/Tavrin/Callouts/Routing/RoutingFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

const QDateTime areasNow = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// Counts from 1 so that names and paths line up with the prompt's labels: P400 is n400 at /a/n400.
std::vector<FolderCache> manyProjects(int count)
{
    std::vector<FolderCache> projects;
    for (int i = 1; i <= count; ++i)
        projects.push_back(test::knownProject(u"n"_qs + QString::number(i), u"/a/n"_qs + QString::number(i)));
    return projects;
}

} // namespace

class AreaSuggestionsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void thePromptOffersTheFirst400()
    {
        const std::vector<FolderCache> projects = manyProjects(450);
        ParaBook book;
        // Aliases come first here and tags second, but the prompt line puts the tags first: t1,
        // t2, then a1 to a3. a4 no longer fits.
        book.vocab.insert(u"/a/n1"_qs, {{u"a1"_qs, u"a2"_qs, u"a3"_qs, u"a4"_qs}, {u"t1"_qs, u"t2"_qs}, areasNow});
        // An entry without words still gets its dash in the prompt, unlike n3, which has no entry
        // at all.
        book.vocab.insert(u"/a/n2"_qs, {{}, {}, areasNow});
        const QString prompt = AreaSuggestions::prompt(projects, book, u"Ada"_qs);
        QVERIFY(prompt.startsWith(u"Sort Ada’s projects into **areas** following PARA"_qs));
        QVERIFY(prompt.contains(u"one area, leave out projects without a clear fit. Already there: none.\n\n"
                                u"P1: n1 — t1, t2, a1, a2, a3\nP2: n2 — \nP3: n3\n"_qs));
        QVERIFY(prompt.contains(u"\nP400: n400\n\nReturn ONLY JSON: "_qs));
        QVERIFY(!prompt.contains(u"P401"_qs));
        book.addArea(u"Clients"_qs);
        book.addArea(u"Games"_qs);
        QVERIFY(AreaSuggestions::prompt(projects, book, u"Ada"_qs).contains(u"Already there: Clients, Games.\n"_qs));
    }

    void parse()
    {
        // The list has to be found between other words. A blank or absent name drops the object,
        // and the name is trimmed while why keeps its blanks. A why of the wrong type becomes
        // none, and a single non-string in projects empties that whole list, so P1 beside 2 is
        // lost too.
        const QString answer = u"Here: [{\"name\": \" Clients \", \"why\": \" paid \", \"projects\": [\"P1\", \"P2\"]},"
                               u" {\"name\": \"\", \"projects\": [\"P1\"]}, {\"why\": \"no name\"},"
                               u" {\"name\": \"Odd\", \"why\": 3, \"projects\": [\"P1\", 2]}] done"_qs;
        const std::vector<AreaSuggestions::Proposal> proposals = AreaSuggestions::parseAreaSuggestions(answer);
        const std::vector<AreaSuggestions::Proposal> expected{{u"Clients"_qs, u" paid "_qs, {u"P1"_qs, u"P2"_qs}},
                                                              {u"Odd"_qs, std::nullopt, {}}};
        QCOMPARE(proposals, expected);
        QVERIFY(AreaSuggestions::parseAreaSuggestions(u"[1, {\"name\": \"A\"}]"_qs).empty()); // not all objects
        // Both brackets are there but in the wrong order, so they enclose nothing.
        QVERIFY(AreaSuggestions::parseAreaSuggestions(u"] nothing ["_qs).empty());
        QVERIFY(AreaSuggestions::parseAreaSuggestions(u"{\"name\": \"A\"}"_qs).empty());
    }

    void suggestionsFromProposals()
    {
        const std::vector<FolderCache> projects = manyProjects(450);
        ParaBook book;
        book.addArea(u"Games"_qs);
        // P2 named twice gives its path twice. P400 is the last label the prompt offers, so P401
        // is refused although the list holds 450 projects, and " P3" with its leading blank
        // matches no label. Neither P0 nor X resolves, and a proposal left without projects makes
        // no area.
        const std::vector<AreaSuggestions::Proposal> proposals{
            {u"Clients"_qs, u"paid"_qs, {u"P2"_qs, u"P401"_qs, u" P3"_qs, u"P2"_qs, u"P400"_qs}},
            {u"games"_qs, std::nullopt, {u"P1"_qs}}, // an area of that name exists
            {u"Empty"_qs, std::nullopt, {u"P0"_qs, u"X"_qs}},
            {u"Clients"_qs, std::nullopt, {u"P9"_qs}}, // the same name twice is kept twice
        };
        const std::vector<ParaBook::Area> made = AreaSuggestions::suggestions(proposals, projects, book);
        QCOMPARE(made.size(), size_t(2));
        QCOMPARE(made.at(0).name, u"Clients"_qs);
        QCOMPARE(made.at(0).projectPaths, (QStringList{u"/a/n2"_qs, u"/a/n2"_qs, u"/a/n400"_qs}));
        QCOMPARE(made.at(0).note, std::optional(u"paid"_qs));
        QCOMPARE(made.at(1).projectPaths, QStringList{u"/a/n9"_qs});
        QVERIFY(made.at(0).id != made.at(1).id);
    }
};

TAVRIN_TEST(AreaSuggestionsTest)

#include "AreaSuggestionsTest.moc"
