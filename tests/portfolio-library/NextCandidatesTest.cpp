/*
 * Checks which projects are proposed for the next round of the loop, in what order, and how the
 * list is worded. Helper functions build project records in memory, some with two rounds whose
 * clarity does not move. Address screening, selection and the reason text are tested directly on
 * the static functions. The printed list is tested through a tools object whose loader returns the
 * given projects, so no portfolio is read from disk.
 */
#include "common/Json.h"
#include "portfolio-library/RorarodorTools.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Two rounds of the loop; clarity stays at `clarity` in both, so at 3 or below it is stuck.
Rorarodor twoRounds(int clarity, const QString& lastSource = QStringLiteral("brisolde"))
{
    // The rounds differ in date and source alone. Clarity and trust are the two scored axes; trust
    // stays at 4, above the stuck limit, so clarity is the axis that a reason can name.
    auto round = [&](const QString& date, const QString& source) {
        return QJsonObject{
            {"date", date}, {"source", source},  {"url", "https://example.org"},
            {"live", true}, {"insight", "seen"}, {"scores", QJsonObject{{"clarity", clarity}, {"trust", 4}}}};
    };
    // The first source is fixed and just the second can vary, which lets a test show that the
    // latest round decides the wording.
    return Rorarodor::fromJson(QJsonObject{
        {"rounds", QJsonArray{round("2025-05-01T00:00:00Z", "brisolde"), round("2025-05-20T00:00:00Z", lastSource)}}});
}

// A project without rounds and with its flags left at their defaults; with a public landing page
// it qualifies as a candidate that still needs its first round.
ProjectRecord project(const QString& name, std::optional<qint64> impact, std::optional<QString> landing)
{
    ProjectRecord record;
    record.name = name;
    record.path = "/p/" + name;
    record.impact = impact;
    record.landingUrl = landing;
    return record;
}

ProjectRecord stuckProject(const QString& name, std::optional<qint64> impact)
{
    ProjectRecord record = project(name, impact, QStringLiteral("https://") + name.toLower() + ".example.com");
    record.rorarodor = twoRounds(2);
    return record;
}

// Turns candidates into short strings, for example "Alpha*" for a stuck one, so that order and
// kind are compared in one step.
QStringList candidateNames(const std::vector<RorarodorTools::Candidate>& candidates)
{
    QStringList out;
    for (const auto& candidate : candidates)
        out << candidate.project.name + (candidate.stuck ? "*" : "");
    return out;
}

RorarodorTools::Result nextCandidates(const std::vector<ProjectRecord>& projects, const QJsonObject& arguments)
{
    // The loader captures the projects by value and so keeps its own copy, whenever the tools call
    // it.
    const RorarodorTools tools(
        [projects] {
            Portfolio portfolio;
            portfolio.projects = projects;
            return portfolio;
        },
        std::nullopt, std::nullopt, std::nullopt);
    return tools.nextCandidates(arguments);
}

} // namespace

// Lets a vector of records be a test data column. The macro specializes a Qt template, so it has
// to stand at global scope with the full type name, and before the first use of the type as a
// column.
Q_DECLARE_METATYPE(std::vector<tavrin::ProjectRecord>)

class NextCandidatesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void publicAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isPublic");
        QTest::newRow("https") << "https://alpha.example.com" << true;
        // Port, path and query do not matter; the scheme and the host decide.
        QTest::newRow("http with path and port") << "http://alpha.example.com:8080/launch?x=1" << true;
        QTest::newRow("scheme in capitals") << "HTTPS://Alpha.Example.com" << true;
        QTest::newRow("other scheme") << "ftp://alpha.example.com" << false;
        QTest::newRow("no scheme") << "alpha.example.com" << false;
        // Has an accepted scheme but no host, so looking at the scheme alone would not be enough.
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("not an address") << "https://exa mple.com" << false;
        QTest::newRow("localhost") << "http://localhost:3000" << false;
        QTest::newRow("localhost in capitals") << "http://LOCALHOST" << false;
        QTest::newRow(".localhost") << "http://app.localhost" << false;
        QTest::newRow(".local") << "http://printer.local" << false;
        QTest::newRow(".test") << "https://shop.test/" << false;
        // The reserved endings count only at the end of the host: here ".test" is followed by
        // "er.com".
        QTest::newRow("a name merely containing .test") << "https://shop.tester.com" << true;
        QTest::newRow("loopback v4") << "http://127.0.0.1:8000" << false;
        // The brackets belong to the address syntax, not to the host itself, so ::1 has to be
        // recognized inside them.
        QTest::newRow("loopback v6") << "http://[::1]:8000/" << false;
        QTest::newRow("any address") << "http://0.0.0.0" << false;
        QTest::newRow("home network") << "http://192.168.1.20" << false;
        QTest::newRow("private ten") << "http://10.0.0.5" << false;
        QTest::newRow("a host starting with 10.") << "https://10.example.com" << false;
        QTest::newRow("other private range is not screened") << "http://172.16.0.1" << true;
        QTest::newRow("public address") << "http://93.184.216.34" << true;
    }
    void publicAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, isPublic);
        QCOMPARE(RorarodorTools::isPublic(address), isPublic);
    }

    void candidateSelectionAndOrder_data()
    {
        QTest::addColumn<std::vector<ProjectRecord>>("projects");
        QTest::addColumn<QStringList>("order"); // "*" marks a stuck candidate
        // Stuck and with impact 9 it would lead the list; the retired flag alone removes it.
        ProjectRecord retired = stuckProject("Retired", 9);
        retired.retired = true;
        ProjectRecord frozen = project("Frozen", 9, QString("https://frozen.example.com"));
        frozen.frozen = true;
        // It has a public page but also has rounds, so it is neither waiting for a first round nor
        // stuck.
        ProjectRecord moving = project("Moving", 9, QString("https://moving.example.com"));
        moving.rorarodor = twoRounds(4); // unchanged, but above 3: not stuck
        // The record itself names no page, and the loop's data supplies a public one.
        ProjectRecord loopLanding = project("LoopLanding", 1, std::nullopt);
        loopLanding.rorarodor = Rorarodor::fromJson(QJsonObject{{"landing_url", "https://loop.example.com"}});
        // The reverse case: the record's page is public, but the loop names a local one, and that
        // drops the project.
        ProjectRecord loopLocal = project("LoopLocal", 1, QString("https://shop.example.com"));
        loopLocal.rorarodor = Rorarodor::fromJson(QJsonObject{{"landing_url", "http://localhost:3000"}});
        // beta with impact 2 stands before Delta with 5, because being stuck outweighs impact.
        // Alpha and alpha2 tie at 7, Delta and zeta at 5, and the name settles it. A project
        // without an impact goes last in its group: gamma, then Eta.
        QTest::newRow("stuck first, each group by impact, then name ignoring case")
            << std::vector<ProjectRecord>{project("zeta", 5, QString("https://z.example.com")),
                                          stuckProject("beta", 2),
                                          stuckProject("Alpha", 7),
                                          project("Eta", std::nullopt, QString("https://e.example.com")),
                                          stuckProject("alpha2", 7),
                                          project("Delta", 5, QString("https://d.example.com")),
                                          stuckProject("gamma", std::nullopt)}
            << QStringList{"Alpha*", "alpha2*", "beta*", "gamma*", "Delta", "zeta", "Eta"};
        // The five that drop out have impact 9 and Kept has 1, so a failed filter would show at
        // the head of the list.
        QTest::newRow("inactive, private, missing or moving pages drop out")
            << std::vector<ProjectRecord>{retired,
                                          frozen,
                                          moving,
                                          project("Local", 9, QString("http://localhost:5173")),
                                          project("NoPage", 9, std::nullopt),
                                          project("Kept", 1, QString("https://kept.example.com"))}
            << QStringList{"Kept"};
        QTest::newRow("the loop's landing page overrides the record's")
            << std::vector<ProjectRecord>{loopLocal, loopLanding} << QStringList{"LoopLanding"};
    }
    void candidateSelectionAndOrder()
    {
        QFETCH(std::vector<ProjectRecord>, projects);
        QFETCH(QStringList, order);
        QCOMPARE(candidateNames(RorarodorTools::candidates(projects)), order);
    }

    // The first half of the reason is the same in both cases. The closing advice depends on
    // whether the latest round came from a simulation or from real testers.
    void stuckReasonNamesTheAxisAndTheNextMove_data()
    {
        QTest::addColumn<QString>("lastSource");
        QTest::addColumn<QString>("closing");
        QTest::newRow("simulated rounds") << "brisolde"
                                          << "present a product decision or get real testers via QuillonKit.";
        QTest::newRow("real testers") << "quillonkit"
                                      << "the real testers confirmed it → present a product decision.";
    }
    void stuckReasonNamesTheAxisAndTheNextMove()
    {
        QFETCH(QString, lastSource);
        QFETCH(QString, closing);
        ProjectRecord record = stuckProject("Alpha", 7);
        // Replaces the rounds set by the helper. Clarity 3 is the highest value that still counts
        // as stuck; in the selection test 4 does not.
        record.rorarodor = twoRounds(3, lastSource);
        const auto candidates = RorarodorTools::candidates({record});
        QCOMPARE(candidates.size(), size_t(1));
        QCOMPARE(candidates.front().reason, "Clarity at 3 has not moved for two rounds — " + closing);
    }

    // There are four candidates, so the shown number and the number in the closing line add up to
    // 4.
    void limitCutsTheListAndCountsTheRest_data()
    {
        QTest::addColumn<QJsonObject>("arguments");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("moreLine"); // empty: no such line
        QTest::newRow("default ten, all fit") << QJsonObject{} << 4 << QString();
        QTest::newRow("limit two") << QJsonObject{{"limit", 2}} << 2 << "\n… 2 more (higher `limit`).\n";
        // Unlike in `mail_headers`, a number given as text is converted here: "3" shows three and
        // leaves one.
        QTest::newRow("limit as text") << QJsonObject{{"limit", "3"}} << 3 << "\n… 1 more (higher `limit`).\n";
        QTest::newRow("limit equal to the count") << QJsonObject{{"limit", 4}} << 4 << QString();
        // Raised to 1, so the list is never cut down to nothing.
        QTest::newRow("zero counts as one") << QJsonObject{{"limit", 0}} << 1 << "\n… 3 more (higher `limit`).\n";
        QTest::newRow("negative counts as one") << QJsonObject{{"limit", -5}} << 1 << "\n… 3 more (higher `limit`).\n";
    }
    void limitCutsTheListAndCountsTheRest()
    {
        QFETCH(QJsonObject, arguments);
        QFETCH(int, shown);
        QFETCH(QString, moreLine);
        // Listed in the expected order already: the two stuck ones by impact 7 and 6, then those
        // without rounds by 5 and 4.
        const std::vector<ProjectRecord> projects{stuckProject("Alpha", 7), stuckProject("Beta", 6),
                                                  project("Gamma", 5, QString("https://g.example.com")),
                                                  project("Delta", 4, QString("https://d.example.com"))};
        const auto result = nextCandidates(projects, arguments);
        QVERIFY(!result.isError);
        // The heading counts the candidates before the limit, so it says 4 in each case.
        QVERIFY(result.text.startsWith("# Next Sharpening-Loop Candidates — 4\n\n"));
        QCOMPARE(result.text.count("\n- **"), shown);
        const QStringList order{"Alpha", "Beta", "Gamma", "Delta"};
        // The limit must cut from the end: with two shown, Alpha and Beta are present while Gamma
        // and Delta are not.
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(result.text.contains("- **" + order[i] + "**"), i < shown);
        // The empty case needs its own check, since endsWith() is true for an empty string.
        if (moreLine.isEmpty())
            QVERIFY(!result.text.contains(" more (higher `limit`)."));
        else
            QVERIFY(result.text.endsWith(moreLine));
    }

    // Pins the exact wording for both kinds of candidate. In 2/–/–/4/– clarity and trust carry
    // their scores and the unscored axes show a dash, as a missing impact does. Eta has no rounds,
    // so its second line ends after the path.
    void candidateLineShowsStatusImpactPathAndLastRound()
    {
        const auto result = nextCandidates(
            {stuckProject("Alpha", 7), project("Eta", std::nullopt, QString("https://e.example.com"))}, {});
        QCOMPARE(result.text,
                 QString("# Next Sharpening-Loop Candidates — 2\n\n"
                         "- **Alpha** (Undecided, Impact 7): Clarity at 2 has not moved for two rounds — present a "
                         "product decision or get real testers via QuillonKit.\n"
                         "  `/p/Alpha` · last round 2 2/–/–/4/– (Simulation, May 20, 2025)\n"
                         "- **Eta** (Undecided, Impact –): Landing page https://e.example.com, no round yet → first "
                         "AI pre-check in Brisolde.\n"
                         "  `/p/Eta`\n"));
    }
};

TAVRIN_TEST(NextCandidatesTest)
#include "NextCandidatesTest.moc"
