/*
 * Checks how a project's record, its open goal and its README are condensed into a small JSON
 * object, and how README excerpts are read and kept. An excerpt takes three steps: due() names the
 * folders to look at, read() fetches the text without touching the store, and apply() puts it in,
 * after which excerpt() returns it. Because the steps are separate, readings can arrive late or
 * out of order. The time is passed in at each look, so the tests can move through the cache's
 * waiting period at will.
 */
#include "Tavrin/ReadModel/ProjectFacts.h"
#include "Tavrin/Callouts/ReadmeExcerpts.h"
#include "common/Dates.h"
#include "tests/Tavrin/Callouts/Routing/RoutingFixtures.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

const QDateTime factsNow = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// Sets an empty record, so data can be dereferenced and each test fills in only the fields it is
// about.
FolderCache recordedProject()
{
    FolderCache project = test::knownProject(u"Shop"_qs, u"/p/shop"_qs);
    project.data = WibbeltData();
    return project;
}

OpenThread openThread(const QString& title, const QString& subtitle)
{
    return {u"icon"_qs, u"blue"_qs, title, subtitle};
}

// Sets the modification time by hand, because two writes in quick succession can end up with the
// same one. The offset counts from the real clock, not from factsNow, and callers raise it with
// each version. QVERIFY returns only from this helper, so the calling test runs on after a failure
// here.
void touchLater(const QString& path, const QByteArray& content, int seconds)
{
    test::writeFile(path, content);
    QFile file(path);
    // setFileTime needs an open file.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(seconds), QFileDevice::FileModificationTime));
}

// One look at the folder as the store takes it (the read here, not on a worker), then the excerpt kept.
std::optional<QString> lookedAt(ReadmeExcerpts& excerpts, const QString& path, const QDateTime& now)
{
    // If no look is due, the body does not run and the excerpt kept earlier is returned.
    for (const ReadmeExcerpts::Look& look : excerpts.due({path}, now))
        excerpts.apply(ReadmeExcerpts::read(look));
    return excerpts.excerpt(path);
}

} // namespace

class ProjectFactsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFullRecord()
    {
        FolderCache project = recordedProject();
        WibbeltData& record = *project.data;
        // The owner's words win over the vision in the report and are trimmed.
        record.ownerIntent = OwnerIntent{u"  A shop for tea.\n"_qs, std::nullopt};
        ReEntryReport report;
        report.vision = u"not this"_qs;
        report.reEntryAction = u" Ship the cart "_qs;
        report.overallGemScore = 40;
        // Only the first four of the six threads are given. b has no subtitle, so its title stands
        // without a dash.
        report.threads = std::vector<OpenThread>{openThread(u"a"_qs, u"one"_qs), openThread(u"b"_qs, QString()),
                                                 openThread(u"c"_qs, u"x"_qs),   openThread(u"d"_qs, u"y"_qs),
                                                 openThread(u"e"_qs, u"z"_qs),   openThread(u"f"_qs, u"w"_qs)};
        record.report = report;
        // The record's own score wins over the 40 in the report.
        record.scoring.overallGemScore = 70;
        record.git.staleDays = 12;
        PortfolioDecision decision;
        decision.verdict = PortfolioDecision::Verdict::Merge;
        // The reason is cut to 200 characters, so 50 of these are lost.
        decision.reason = QString(250, QLatin1Char('r'));
        decision.mergeInto = u"/p/big"_qs;
        record.decision = decision;
        const QJsonObject facts = ProjectFacts::facts(project, ProjectFacts::OpenGoal{u"Launch"_qs, factsNow},
                                                      u"readme"_qs);
        QCOMPARE(facts.value(u"about"_qs).toString(), u"A shop for tea."_qs);
        QCOMPARE(facts.value(u"verdict"_qs).toString(), u"merge"_qs);
        QCOMPARE(facts.value(u"reason"_qs).toString(), QString(200, QLatin1Char('r')));
        QCOMPARE(facts.value(u"into"_qs).toString(), u"/p/big"_qs);
        QCOMPARE(facts.value(u"goal"_qs).toString(), u"Launch"_qs);
        // The date is in seconds since 1970 here, whereas the saved book counts from 2001.
        QCOMPARE(facts.value(u"goalDue"_qs).toDouble(), dates::toUnixSeconds(factsNow));
        QCOMPARE(facts.value(u"next"_qs).toString(), u"Ship the cart"_qs);
        QCOMPARE(facts.value(u"threads"_qs).toArray(), (QJsonArray{u"a — one"_qs, u"b"_qs, u"c — x"_qs, u"d — y"_qs}));
        QCOMPARE(facts.value(u"staleDays"_qs).toInteger(), 12);
        QCOMPARE(facts.value(u"score"_qs).toInteger(), 70);
        QCOMPARE(facts.value(u"readme"_qs).toString(), u"readme"_qs);
    }

    // The variant selects the branch that fills the record. keys is the complete sorted list, so a
    // key too many fails the row just like a missing one.
    void keysLeftOut_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("checkKey");
        QTest::addColumn<QString>("checkValue");
        // A blank intent still counts as one: it gives no text for about, and the vision does not
        // step in. The report names no next action, so next comes from the suggestion in the
        // scoring.
        QTest::newRow("blank owner intent hides the vision") << 0 << QStringList{u"next"_qs} << u"next"_qs << u"tip"_qs;
        QTest::newRow("decided by you: no reason") << 1 << QStringList{u"verdict"_qs} << u"verdict"_qs << u"park"_qs;
        // The decision is made without setting a reason, and the key appears with an empty text.
        // Only the reason in the row above is left out.
        QTest::newRow("empty reason is given")
            << 2 << QStringList{u"reason"_qs, u"verdict"_qs} << u"reason"_qs << QString();
        QTest::newRow("score from the report") << 3 << QStringList{u"score"_qs} << u"score"_qs << u"55"_qs;
    }
    void keysLeftOut()
    {
        QFETCH(int, variant);
        QFETCH(QStringList, keys);
        QFETCH(QString, checkKey);
        QFETCH(QString, checkValue);
        FolderCache project = recordedProject();
        WibbeltData& record = *project.data;
        PortfolioDecision decision;
        decision.verdict = PortfolioDecision::Verdict::Park;
        ReEntryReport report;
        if (variant == 0) {
            record.ownerIntent = OwnerIntent{u"  "_qs, std::nullopt};
            report.vision = u"vision"_qs;
            record.report = report;
            record.scoring.aiSuggestion = u"tip"_qs;
        } else if (variant == 1) {
            decision.reason = u"Decided by you"_qs;
            record.decision = decision;
        } else if (variant == 2) {
            record.decision = decision;
        } else {
            report.overallGemScore = 55;
            record.report = report;
        }
        const QJsonObject facts = ProjectFacts::facts(project, std::nullopt, std::nullopt);
        QStringList found = facts.keys();
        found.sort();
        QCOMPARE(found, keys);
        const QJsonValue value = facts.value(checkKey);
        // Numbers are turned into text so that one column can hold both kinds, 55 as "55". A
        // missing key would read as empty text too, so the row with the empty reason relies on the
        // key list compared before.
        QCOMPARE(value.isDouble() ? QString::number(value.toInteger()) : value.toString(), checkValue);
    }

    void projectInfoSkipsDisabledAndEmpty()
    {
        FolderCache facts = recordedProject();
        facts.data->git.staleDays = 1;
        // Being a copy of the shop, it has facts of its own, so only the enabled flag can keep it
        // out.
        FolderCache disabled = facts;
        disabled.path = u"/p/off"_qs;
        disabled.enabled = false;
        FolderCache bare = test::knownProject(u"Bare"_qs, u"/p/bare"_qs);
        // It differs from Bare only in having an open goal, and that is enough for an entry.
        FolderCache goalOnly = test::knownProject(u"Goal"_qs, u"/p/goal"_qs);
        QStringList asked;
        const auto info = ProjectFacts::projectInfo(
            {facts, disabled, bare, goalOnly},
            [](const QString& path) {
                return path == u"/p/goal"_qs ? std::optional(ProjectFacts::OpenGoal{u"g"_qs, factsNow}) : std::nullopt;
            },
            {u"/p/shop"_qs, u"/p/off"_qs},
            [&asked](const QString& path) {
                asked << path;
                return std::optional(u"excerpt"_qs);
            });
        QCOMPARE(info.keys(), (QStringList{u"/p/goal"_qs, u"/p/shop"_qs}));
        // The excerpt is requested only for a path that is on the list and belongs to an enabled
        // project. /p/off is on the list but disabled, and /p/goal has an entry but is not on the
        // list.
        QCOMPARE(asked, QStringList{u"/p/shop"_qs});
        QCOMPARE(info.value(u"/p/shop"_qs).value(u"readme"_qs).toString(), u"excerpt"_qs);
    }

    void excerptOf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("excerpt"); // null: none
        // A line that starts with a badge, an image or a tag is dropped whole, even if it is
        // indented. Blank lines at both ends are trimmed, while the one before Text stays.
        QTest::newRow("markup dropped, blank lines kept")
            << QByteArray("\n# Shop\n  [![b](x)](y)\n\t![i](p)\n<div>\n\nText\n\n") << u"# Shop\n\nText"_qs;
        QTest::newRow("badges only") << QByteArray("[![a](b)](c)\n![x](y)\n") << QString();
        // The blank and the ellipsis come on top of the 1500 characters.
        QTest::newRow("cut at 1500") << QByteArray(1600, 'x') << QString(1500, QLatin1Char('x')) + u" …"_qs;
        // 5999 line breaks and the a make 6000 bytes, so the b is not read, and trimming leaves
        // the a.
        QTest::newRow("only the first 6000 bytes") << QByteArray(5999, '\n') + QByteArray("ab") << u"a"_qs;
    }
    void excerptOf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, excerpt);
        QCOMPARE(ReadmeExcerpts::excerptOf(bytes), excerpt.isNull() ? std::nullopt : std::optional(excerpt));
    }

    // README is preferred to README.md, and README.md to readme.md. The last two are separate
    // files only where file names are case-sensitive.
    void whichReadme()
    {
        QTemporaryDir dir;
        test::writeFile(dir.filePath(u"README.md"_qs), "md");
        test::writeFile(dir.filePath(u"readme.md"_qs), "lower");
        ReadmeExcerpts upperFirst;
        QCOMPARE(lookedAt(upperFirst, dir.path(), factsNow), std::optional(u"md"_qs));
        test::writeFile(dir.filePath(u"README"_qs), "plain");
        // A new store is needed: the first one has just looked at this folder and would still
        // answer md.
        ReadmeExcerpts plainFirst;
        QCOMPARE(lookedAt(plainFirst, dir.path(), factsNow), std::optional(u"plain"_qs));
    }

    void theCacheLooksAgainAfterTenMinutes()
    {
        QTemporaryDir dir;
        const QString readme = dir.filePath(u"README.md"_qs);
        test::writeFile(readme, "first");
        ReadmeExcerpts excerpts;
        QCOMPARE(lookedAt(excerpts, dir.path(), factsNow), std::optional(u"first"_qs));
        touchLater(readme, "second", 60);
        // The limit is 600 seconds and includes its end: after 599 the kept text is returned
        // although the file has changed, and at 600 the folder is looked at again.
        QCOMPARE(lookedAt(excerpts, dir.path(), factsNow.addSecs(599)), std::optional(u"first"_qs));
        QCOMPARE(lookedAt(excerpts, dir.path(), factsNow.addSecs(600)), std::optional(u"second"_qs));
        // An excerpt-less README is cached too: the folder is not looked at again for a while.
        touchLater(readme, "![only](an image)", 120);
        // The last look was at 600, so the next one is due at 1200. It finds nothing but an image,
        // and that result replaces the second text.
        QCOMPARE(lookedAt(excerpts, dir.path(), factsNow.addSecs(1200)), std::nullopt);
        touchLater(readme, "third", 180);
        // Only 100 seconds have passed since the look at 1200, so the third version goes unseen.
        QCOMPARE(lookedAt(excerpts, dir.path(), factsNow.addSecs(1300)), std::nullopt);
        // A folder without a README keeps no entry and is looked at on every call.
        QVERIFY(QFile::remove(readme));
        // At 1800 a look is due again and finds no file, which clears the entry. That is why a
        // single second is enough below for the new file to be found.
        QCOMPARE(lookedAt(excerpts, dir.path(), factsNow.addSecs(1800)), std::nullopt);
        test::writeFile(readme, "back");
        QCOMPARE(lookedAt(excerpts, dir.path(), factsNow.addSecs(1801)), std::optional(u"back"_qs));
    }

    void anOlderReadingNeverReplacesANewerOne()
    {
        QTemporaryDir dir;
        const QString readme = dir.filePath(u"README.md"_qs);
        test::writeFile(readme, "older");
        ReadmeExcerpts excerpts;
        // Asking what is due does not count as a look; only an applied reading makes the folder
        // wait.
        const std::vector<ReadmeExcerpts::Look> first = excerpts.due({dir.path()}, factsNow);
        QCOMPARE(first.size(), size_t(1));
        // The reading already holds its text, so rewriting the file afterwards does not change it.
        const ReadmeExcerpts::Reading older = ReadmeExcerpts::read(first.front());
        touchLater(readme, "newer", 60);
        const std::vector<ReadmeExcerpts::Look> second = excerpts.due({dir.path()}, factsNow.addSecs(5));
        QCOMPARE(second.size(), size_t(1)); // nothing kept yet: the folder is looked at again
        // The newer reading arrives first; the older one, arriving late, is dropped.
        QVERIFY(excerpts.apply(ReadmeExcerpts::read(second.front())));
        // The return value tells whether the reading was taken in. Were the late one accepted, the
        // excerpt would go back to the older text.
        QVERIFY(!excerpts.apply(older));
        QCOMPARE(excerpts.excerpt(dir.path()), std::optional(u"newer"_qs));
        // Kept and looked at a moment ago: no look is due, nothing is read.
        QVERIFY(excerpts.due({dir.path()}, factsNow.addSecs(10)).empty());
    }
};

TAVRIN_TEST(ProjectFactsTest)

#include "ProjectFactsTest.moc"
