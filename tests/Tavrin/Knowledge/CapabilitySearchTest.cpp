/*
 * Checks the search over embedded capabilities, from the cosine of two vectors up to the prompt
 * that carries the hits. Hand-made vectors pin down scores, bound, limit and tie order exactly,
 * since their cosines can be worked out on paper. A second group sends realistic texts through the
 * real embedder, to show that the default bound separates related questions from unrelated ones. A
 * search takes the index together with a matrix built from that same index.
 */
#include "Tavrin/Knowledge/CapabilitySearch.h"
#include "Tavrin/Knowledge/AskPrompt.h"
#include "Tavrin/Knowledge/CapabilityIndex.h"
#include "tests/Tavrin/Knowledge/KnowledgeRows.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <cmath>

using namespace tavrin;
using test::capability;
using test::projectRow;

namespace {

// The name serves as both project and capability, so a hit can be told by its project alone. The
// length is taken before the vector is moved into the entry; measured afterwards, it would be that
// of a moved-from vector.
IndexedCapability entry(const QString& name, std::vector<float> vector)
{
    const float length = capabilitySearch::vectorLength(vector);
    return {QUuid::createUuid(), name, u"/work/"_qs + name, capability(name, {}, {}), std::move(vector), length};
}

QStringList projectsOf(const std::vector<CapabilityHit>& hits)
{
    QStringList out;
    for (const CapabilityHit& hit : hits)
        out << hit.project;
    return out;
}

// Capabilities as analyses record them, and questions a user asks of them: the question of each
// pair must find its capability first and above the match bound.
struct Pair {
    const char* question;
    const char* project;
};

// ledger holds two capabilities, so the logging and the migrations question both expect it, each
// through a different entry.
std::vector<FolderCache> realCapabilities()
{
    return {
        projectRow(
            u"ledger"_qs,
            {capability(u"Structured logging"_qs, u"JSON log lines with request ids through a logging middleware"_qs,
                        {u"logging"_qs, u"observability"_qs}),
             capability(u"SQLite migrations"_qs, u"Numbered SQL migration files applied at start-up"_qs,
                        {u"sqlite"_qs, u"database"_qs})}),
        projectRow(
            u"courier"_qs,
            {capability(u"Release pipeline"_qs, u"GitHub Actions build, sign and publish a release on every tag"_qs,
                        {u"ci"_qs, u"release"_qs, u"github-actions"_qs})}),
        projectRow(u"gatekeeper"_qs,
                   {capability(u"OAuth login"_qs, u"Sign in with GitHub through OAuth with PKCE and refresh tokens"_qs,
                               {u"auth"_qs, u"oauth"_qs})}),
        projectRow(u"shelf"_qs,
                   {capability(u"Docker compose dev setup"_qs, u"Local services started with docker compose"_qs,
                               {u"docker"_qs, u"devops"_qs})}),
        projectRow(u"pixel"_qs,
                   {capability(u"Image thumbnails"_qs, u"Resizes uploaded images into cached thumbnails"_qs,
                               {u"images"_qs, u"cache"_qs})}),
    };
}

} // namespace

class CapabilitySearchTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Vectors of different sizes, a zero vector and empty ones have no meaningful angle. They must
    // score 0 rather than read past the shorter one or divide by a zero length.
    void cosineEdges()
    {
        QCOMPARE(capabilitySearch::cosine({1, 0}, {1, 0}), 1.0f);
        QCOMPARE(capabilitySearch::cosine({1, 0}, {0, 1}), 0.0f);
        QCOMPARE(capabilitySearch::cosine({1, 0}, {1, 0, 0}), 0.0f);
        QCOMPARE(capabilitySearch::cosine({0, 0}, {1, 0}), 0.0f);
        QCOMPARE(capabilitySearch::cosine({}, {}), 0.0f);
    }

    void boundTopAndOrder()
    {
        // Scores against (1, 0): 1, 0.6, 0.6, 0 and a vector of another length.
        const std::vector<IndexedCapability> index{entry(u"low"_qs, {0, 1}), entry(u"first"_qs, {0.6f, 0.8f}),
                                                   entry(u"best"_qs, {2, 0}), entry(u"second"_qs, {0.6f, 0.8f}),
                                                   entry(u"odd"_qs, {1, 0, 0})};
        const CapabilityMatrix matrix(index);
        // The bound is inclusive: 0.6 / (1 × 1) meets a minimum of 0.6. best scores 1 despite its
        // length of 2, as the lengths are divided out, and the tied first and second keep their
        // index order.
        QCOMPARE(projectsOf(capabilitySearch::search(index, matrix, {1, 0}, 8, 0.6f)),
                 (QStringList{u"best"_qs, u"first"_qs, u"second"_qs}));
        QCOMPARE(projectsOf(capabilitySearch::search(index, matrix, {1, 0}, 8, 0.6001f)), QStringList{u"best"_qs});
        // With a minimum of 0 the limit does the cutting: second ties with first but stands later
        // in the index, so it is the one dropped.
        QCOMPARE(projectsOf(capabilitySearch::search(index, matrix, {1, 0}, 2, 0)),
                 (QStringList{u"best"_qs, u"first"_qs}));
        QVERIFY(capabilitySearch::search(index, matrix, {1, 0}, 0, 0).empty());
        // An empty question vector, like the blank text below, yields no hits instead of every
        // entry at score 0.
        QVERIFY(capabilitySearch::search(index, matrix, {}, 8, 0).empty());
        QVERIFY(capabilitySearch::searchText(index, matrix, u"   "_qs).empty());
    }

    void topHitsInOrder_data()
    {
        QTest::addColumn<std::vector<float>>("query");
        QTest::addColumn<qsizetype>("top");
        QTest::addColumn<float>("minimum");
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<QList<double>>("scores");
        const double half = 1 / std::sqrt(2.0);
        // Each value is the dot product over both lengths. For k, (1, 2) against (1, 1) gives 3 /
        // (sqrt(5) × sqrt(2)) = 3 / sqrt(10), about 0.949. The entries g at 0.577 and e at 0.272
        // also pass the bound of 0.2 but fall outside the best eight.
        const QList<double> eight{
            1, 1, 3 / std::sqrt(10.0), 4 / std::sqrt(20.0), 3 / std::sqrt(12.0), 4 / std::sqrt(22.0), half, half};
        // b precedes a, and d precedes c, only because they come earlier in the index; reordering
        // the entries there changes this list.
        const QStringList best{u"b"_qs, u"a"_qs, u"k"_qs, u"f"_qs, u"n"_qs, u"m"_qs, u"d"_qs, u"c"_qs};
        QTest::newRow("best eight, ties in index order")
            << std::vector<float>{0, 0, 0, 1, 1, 0} << qsizetype(8) << 0.2f << best << eight;
        QTest::newRow("a longer question, same direction")
            << std::vector<float>{0, 0, 0, 5, 5, 0} << qsizetype(8) << 0.2f << best << eight;
        // 0.86 lies between n at 0.866 and m at 0.853, so exactly five entries remain although
        // eight are allowed.
        QTest::newRow("bound") << std::vector<float>{0, 0, 0, 1, 1, 0} << qsizetype(8) << 0.86f << best.first(5)
                               << eight.first(5);
        QTest::newRow("top three") << std::vector<float>{0, 0, 0, 1, 1, 0} << qsizetype(3) << 0.0f << best.first(3)
                                   << eight.first(3);
        // Against (1, 1, 1, 1, 1, 1): the sum of an entry's components over sqrt(6) times its length.
        QTest::newRow("every component")
            << std::vector<float>{1, 1, 1, 1, 1, 1} << qsizetype(6) << 0.2f
            << QStringList{u"g"_qs, u"n"_qs, u"m"_qs, u"b"_qs, u"a"_qs, u"e"_qs}
            << QList<double>{
                   1, 4 / 6.0, 5 / std::sqrt(66.0), 2 / std::sqrt(12.0), 2 / std::sqrt(12.0), 7 / std::sqrt(162.0)};
        // j is the one entry with five components and points the same way as the question, so it
        // scores 1. The six-component entries are skipped, not compared over their first five.
        QTest::newRow("only entries of the question's size")
            << std::vector<float>{0, 0, 0, 1, 1} << qsizetype(8) << 0.1f << QStringList{u"j"_qs} << QList<double>{1};
    }
    // The index is deliberately out of score order, so a search that forgot to sort would fail. In
    // the row with all components set, e at 0.550 takes the sixth place just ahead of k at 0.548,
    // so a small error in the sum already changes the list. h points away from the two-component
    // question and scores -1 there.
    void topHitsInOrder()
    {
        QFETCH(std::vector<float>, query);
        QFETCH(qsizetype, top);
        QFETCH(float, minimum);
        QFETCH(QStringList, projects);
        QFETCH(QList<double>, scores);
        // Six components: a group of four and two more, so that the components after the last
        // whole group count too.
        const std::vector<IndexedCapability> index{
            entry(u"h"_qs, {0, 0, 0, -1, -1, 0}), entry(u"b"_qs, {0, 0, 0, 1, 1, 0}),
            entry(u"i"_qs, {0, 7, 0, 0, 0, 0}),   entry(u"a"_qs, {0, 0, 0, 1, 1, 0}),
            entry(u"g"_qs, {1, 1, 1, 1, 1, 1}),   entry(u"d"_qs, {0, 0, 0, 0, 1, 0}),
            entry(u"e"_qs, {5, 0, 0, 1, 1, 0}),   entry(u"j"_qs, {0, 0, 0, 1, 1}),
            entry(u"c"_qs, {0, 0, 0, 1, 0, 0}),   entry(u"f"_qs, {0, 0, 0, 3, 1, 0}),
            entry(u"l"_qs, {0, 0, 0, 0, 0, 9}),   entry(u"k"_qs, {0, 0, 0, 1, 2, 0}),
            entry(u"m"_qs, {1, 0, 0, 1, 3, 0}),   entry(u"n"_qs, {0, 0, 1, 2, 1, 0})};
        const CapabilityMatrix matrix(index);
        const std::vector<CapabilityHit> hits = capabilitySearch::search(index, matrix, query, top, minimum);
        QCOMPARE(projectsOf(hits), projects);
        // The loop relies on the comparison above: it leaves the test on a mismatch, and every row
        // lists as many scores as projects, so hits[i] exists. The tolerance allows for rounding
        // between the float vectors and the expected doubles.
        for (qsizetype i = 0; i < scores.size(); ++i)
            QVERIFY2(std::abs(hits[size_t(i)].score - scores[i]) < 1e-6, qPrintable(hits[size_t(i)].project));
    }

    // The wanted questions reword their capability instead of quoting it. The last two rows share
    // no subject with any entry and guard the other side: a bound set too low would let them match
    // something.
    void boundFitsTheLocalEmbedder_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("project"); // empty: nothing may match
        QTest::newRow("logging") << u"Which project has the best logging?"_qs << u"ledger"_qs;
        QTest::newRow("release") << u"how do I publish a release from GitHub Actions"_qs << u"courier"_qs;
        QTest::newRow("oauth") << u"sign in with GitHub OAuth"_qs << u"gatekeeper"_qs;
        QTest::newRow("docker") << u"docker compose for local development"_qs << u"shelf"_qs;
        QTest::newRow("migrations") << u"database migrations with sqlite"_qs << u"ledger"_qs;
        QTest::newRow("thumbnails") << u"make thumbnails of images"_qs << u"pixel"_qs;
        QTest::newRow("unrelated") << u"quantum chemistry simulation"_qs << QString();
        QTest::newRow("unrelated words") << u"knitting patterns for wool sweaters"_qs << QString();
    }
    void boundFitsTheLocalEmbedder()
    {
        QFETCH(QString, question);
        QFETCH(QString, project);
        const std::vector<IndexedCapability> index = capabilityIndex::embed(
            capabilityIndex::collect(realCapabilities()));
        // Neither a limit nor a minimum is passed, so it is searchText's own defaults that are
        // tested here. Changing them or the embedder can break these rows.
        const std::vector<CapabilityHit> hits = capabilitySearch::searchText(index, CapabilityMatrix(index), question);
        // For an unrelated question an empty result is the success, and the test has to return
        // here because front() on an empty vector is undefined.
        if (project.isEmpty()) {
            QVERIFY2(hits.empty(), qPrintable(projectsOf(hits).join(u',')));
            return;
        }
        QVERIFY(!hits.empty());
        // Only the first hit is fixed; further projects may follow it above the bound.
        QCOMPARE(hits.front().project, project);
    }

    // The context has one line per hit, in hit order and without a trailing line break, and leaves
    // out path and score. The prompt is checked with a placeholder context, so a change to the
    // line format breaks only the first comparison.
    void askPromptWithHitsOrBrief()
    {
        const std::vector<CapabilityHit> hits{
            {u"ledger"_qs, u"/l"_qs, capability(u"Logs"_qs, u"JSON lines"_qs, {}), 0.5f},
            {u"pixel"_qs, u"/p"_qs, capability(u"Thumbs"_qs, u"cached"_qs, {}), 0.4f}};
        QCOMPARE(askPrompt::contextOf(hits), u"- ledger: Logs — JSON lines\n- pixel: Thumbs — cached"_qs);
        const QString prompt = askPrompt::prompt(u"Q?"_qs, u"CONTEXT"_qs);
        QVERIFY(prompt.startsWith(u"You are Tavrin and know the user’s project portfolio."_qs));
        QVERIFY(
            prompt.contains(u"\n\nQuestion: Q?\n\nRelevant capabilities (project: capability — detail):\nCONTEXT\n\n"
                            u"Answer briefly in English, with the project names as pointers."_qs));
    }
};

TAVRIN_TEST(CapabilitySearchTest)
#include "CapabilitySearchTest.moc"
