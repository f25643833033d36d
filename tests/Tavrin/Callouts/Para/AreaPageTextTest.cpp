/*
 * Checks the texts and searches of two pages as plain values, with no window or store: areaPage
 * for a single area and vocabPage for the project vocabulary. Helpers build folders and finds in
 * memory, the slots hand them to free functions, and results are reduced to string lists so that
 * one comparison covers content, order and length. A slot with a _data partner runs once per row
 * of that table, so the column names there and the QFETCH names must match.
 */
#include "Tavrin/Callouts/AreaPageText.h"
#include "Tavrin/Callouts/VocabPageText.h"
#include "tests/support/CalloutMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// The path is what areas and finds refer to and the name is what gets displayed. The id is fresh
// on each call, so no expectation may depend on it.
FolderCache pageProject(const QString& name, const QString& path)
{
    FolderCache project;
    project.id = QUuid::createUuid();
    project.displayName = name;
    project.path = path;
    return project;
}

// Project and area are separate links: a find can belong to an area directly, through its project,
// or to neither. std::nullopt leaves a link out.
Find areaFind(const QString& raw, Find::Status status, std::optional<QString> project, std::optional<QUuid> area)
{
    Find find;
    find.id = QUuid::createUuid();
    find.rawValue = raw;
    find.status = status;
    find.project = std::move(project);
    find.area = area;
    return find;
}

// Keeps the folder order, so a comparison also checks which suggestion comes first.
QStringList pageNames(const std::vector<FolderCache>& folders)
{
    QStringList names;
    for (const FolderCache& folder : folders)
        names << folder.displayName;
    return names;
}

} // namespace

class AreaPageTextTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openCalloutsAreTheAreasAndItsProjectsNotClosed()
    {
        // Not const, because the path list is shortened further down to reach the singular texts.
        ParaBook::Area area{QUuid::createUuid(), u"Shop"_qs, {u"/p/web"_qs, u"/p/till"_qs}, std::nullopt};
        using S = Find::Status;
        // Two finds must pass and three must drop out. The used and the archived one belong to the
        // area but are closed; the last one is open, but its project /p/other is not among the
        // area's paths.
        const std::vector<Find> finds{
            areaFind(u"in the area"_qs, S::New, std::nullopt, area.id),
            areaFind(u"project of the area, no area"_qs, S::Reviewed, u"/p/till"_qs, std::nullopt),
            areaFind(u"used"_qs, S::Used, u"/p/web"_qs, std::nullopt),
            areaFind(u"archived"_qs, S::Archived, std::nullopt, area.id),
            areaFind(u"elsewhere"_qs, S::New, u"/p/other"_qs, std::nullopt),
        };
        // Either link is enough: the area id of the first find or the project path of the second.
        const std::vector<Find> open = areaPage::openCallouts(finds, area);
        QStringList raws;
        for (const Find& find : open)
            raws << find.rawValue;
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(raws, (QStringList{u"in the area"_qs, u"project of the area, no area"_qs}));
        // The callout count comes from the caller, the project count from projectPaths, and each
        // noun follows its own number.
        QCOMPARE(areaPage::meta(area, 2), u"2 projects · 2 open callouts"_qs);
        area.projectPaths = {u"/p/web"_qs};
        QCOMPARE(areaPage::meta(area, 1), u"1 project · 1 open callout"_qs);
    }

    void searchOffersProjects_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("offered");
        // An empty query offers nothing, whereas the two spaces further down count as a query that
        // matches every project.
        QTest::newRow("empty: nothing") << QString() << QStringList();
        // Without case and separators the query is webapp, which is found in webappstudio.
        QTest::newRow("hyphen squashed away") << u"web-app"_qs << QStringList{u"Web App Studio"_qs};
        // Till is in the folder list and matches by name, but its path already belongs to the
        // area.
        QTest::newRow("already in the area: never") << u"till"_qs << QStringList();
        QTest::newRow("in another area: offered") << u"garden"_qs << QStringList{u"Garden"_qs};
        // Web App Studio and Garden take two of the eight places, so the tools stop at Tool 5.
        QTest::newRow("spaces only: every project but the area's, eight at most")
            << u"  "_qs << QStringList{u"Web App Studio"_qs, u"Garden"_qs, u"Tool 0"_qs, u"Tool 1"_qs,
                                       u"Tool 2"_qs,         u"Tool 3"_qs, u"Tool 4"_qs, u"Tool 5"_qs};
        QTest::newRow("twelve match: the first eight")
            << u"tool"_qs << QStringList{u"Tool 0"_qs, u"Tool 1"_qs, u"Tool 2"_qs, u"Tool 3"_qs,
                                         u"Tool 4"_qs, u"Tool 5"_qs, u"Tool 6"_qs, u"Tool 7"_qs};
    }

    void searchOffersProjects()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, offered);
        std::vector<FolderCache> folders{pageProject(u"Web App Studio"_qs, u"/p/web"_qs),
                                         pageProject(u"Till"_qs, u"/p/till"_qs),
                                         pageProject(u"Garden"_qs, u"/p/garden"_qs)};
        // Twelve tools are more than the limit of eight, so the cut shows even when nothing else
        // matches.
        for (int index = 0; index < 12; ++index)
            folders.push_back(pageProject(u"Tool %1"_qs.arg(index), u"/p/tool%1"_qs.arg(index)));
        const ParaBook::Area area{QUuid::createUuid(), u"Shop"_qs, {u"/p/till"_qs}, std::nullopt};
        QCOMPARE(pageNames(areaPage::projectSuggestions(folders, area, query)), offered);
    }

    void calloutNotes_data()
    {
        QTest::addColumn<std::optional<ZurufType>>("type");
        QTest::addColumn<std::optional<QString>>("project");
        QTest::addColumn<QString>("note");
        QTest::newRow("neither") << std::optional<ZurufType>() << std::optional<QString>() << QString();
        QTest::newRow("question with a known project")
            << std::optional(ZurufType::Frage) << std::optional(u"/p/web"_qs) << u"Question · Web App Studio"_qs;
        // No folder has this path, so its last segment stands in for the display name.
        QTest::newRow("unknown project: its folder")
            << std::optional<ZurufType>() << std::optional(u"/x/legacy-tool"_qs) << u"legacy-tool"_qs;
        QTest::newRow("brand new") << std::optional(ZurufType::Neu) << std::optional<QString>() << u"Brand New"_qs;
    }

    void calloutNotes()
    {
        QFETCH(std::optional<ZurufType>, type);
        QFETCH(std::optional<QString>, project);
        QFETCH(QString, note);
        Find find = areaFind(u"x"_qs, Find::Status::New, project, std::nullopt);
        find.type = type;
        QCOMPARE(areaPage::calloutNote(find, {pageProject(u"Web App Studio"_qs, u"/p/web"_qs)}), note);
    }

    void vocabularyRows_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        const QString alpha = u"alpha: till, cash · pos"_qs;
        const QString beta = u"Beta: — · retail"_qs;
        const QString lowerBeta = u"beta: none yet"_qs;
        const QString gamma = u"Gamma: kasse"_qs;
        // Beta and beta are equal without case, so the folder order decides: /b1 before /b2.
        QTest::newRow("empty: all, by name, equal names in store order")
            << QString() << QStringList{alpha, beta, lowerBeta, gamma};
        QTest::newRow("punctuation only: all") << u"-- !"_qs << QStringList{alpha, beta, lowerBeta, gamma};
        // The entry for /gone holds retail too, but no folder has that path, so only Beta appears.
        QTest::newRow("found only in a tag") << u"retail"_qs << QStringList{beta};
        // Name and alias are searched as one run of letters: alpha followed by till contains
        // alphatill.
        QTest::newRow("across the boundary of name and alias") << u"alphatill"_qs << QStringList{alpha};
        QTest::newRow("case and spaces ignored") << u"  KAS se"_qs << QStringList{gamma};
        QTest::newRow("nothing") << u"zzz"_qs << QStringList();
    }

    void vocabularyRows()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        const std::vector<FolderCache> folders{pageProject(u"Gamma"_qs, u"/g"_qs), pageProject(u"Beta"_qs, u"/b1"_qs),
                                               pageProject(u"alpha"_qs, u"/a"_qs), pageProject(u"beta"_qs, u"/b2"_qs)};
        QMap<QString, ParaBook::Vocab> vocab;
        vocab.insert(u"/a"_qs, {{u"till"_qs, u"cash"_qs}, {u"pos"_qs}, {}});
        // An entry with tags but no aliases shows a dash before the dot. The folder /b2 has no
        // entry at all and reads "none yet" instead.
        vocab.insert(u"/b1"_qs, {{}, {u"retail"_qs}, {}});
        vocab.insert(u"/g"_qs, {{u"kasse"_qs}, {}, {}});
        vocab.insert(u"/gone"_qs, {{u"retail"_qs}, {}, {}});
        QStringList shown;
        for (const vocabPage::Row& row : vocabPage::rows(folders, vocab, query))
            shown << row.name + u": "_qs + row.note;
        QCOMPARE(shown, rows);
    }

    void vocabularyTexts_data()
    {
        QTest::addColumn<qsizetype>("projects");
        QTest::addColumn<qsizetype>("calls");
        // The casts are needed because Qt Test checks a value's type against its column, and a
        // plain int is not a qsizetype on 64-bit platforms.
        QTest::newRow("none") << qsizetype(0) << qsizetype(0);
        QTest::newRow("one") << qsizetype(1) << qsizetype(1);
        // The counts fit one call per started group of 25 projects: 50 / 25 = 2, and the 51st
        // project starts a third.
        QTest::newRow("50") << qsizetype(50) << qsizetype(2);
        QTest::newRow("51") << qsizetype(51) << qsizetype(3);
    }

    void vocabularyTexts()
    {
        QFETCH(qsizetype, projects);
        QFETCH(qsizetype, calls);
        QCOMPARE(vocabPage::aiCalls(projects), calls);
        QVERIFY(vocabPage::recreateMessage(projects).startsWith(QString::number(calls) + u" AI calls"_qs));
        QCOMPARE(vocabPage::recreateTitle(projects),
                 u"Recreate the project vocabulary for all %1 projects?"_qs.arg(projects));
        QVERIFY(vocabPage::missingMessage(projects).contains(u"That is %1 AI calls"_qs.arg(calls)));
    }

    void progressLine()
    {
        // Start and current time are both passed in, so the estimate does not depend on the real
        // clock.
        const QDateTime started(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
        // 10 projects in 120 s make 12 s each, so the 30 left need 360 s, which is 6 min.
        QCOMPARE(vocabPage::progressText({10, 40, started}, started.addSecs(120)), u"10 of 40 · about 6 min left"_qs);
        // With nothing done there is no pace to estimate from, so the time is left out although
        // 120 s have passed.
        QCOMPARE(vocabPage::progressText({0, 40, started}, started.addSecs(120)), u"0 of 40"_qs);
        QCOMPARE(vocabPage::progressText({40, 40, started}, started.addSecs(120)), u"40 of 40"_qs);
        QCOMPARE(vocabPage::progressText({0, 0, started}, started), u"0 of 0"_qs);
    }
};

// The .moc include after this is needed because the Q_OBJECT class is defined in a source file and
// not in a header.
TAVRIN_TEST(AreaPageTextTest)
#include "AreaPageTextTest.moc"
