/*
 * Checks how the areas, resources, archive and projects lists turn plain data into list rows,
 * without drawing a widget. Each slot builds folders, a ParaBook, finds or steering items in
 * memory, calls a row function of paraListRows and flattens the rows with drawn(), so that
 * headings, hints, order and texts are compared in one go. firstRoute() is checked on the same
 * rows, as it decides which row a list would open first. Time is passed in where a list depends on
 * it, which keeps due dates repeatable.
 */
#include "Tavrin/Callouts/Views/ParaListRows.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// The fixed "now" of these tests: ages are counted back from it, and resourceRows() receives it as
// the current time.
const QDateTime rowsNow(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// Sets neither type, title nor summary. Tests add what they need, and a find left like this falls
// back to its capture time as subtitle.
Find rowsFind(const QString& raw, int hoursAgo)
{
    Find find;
    find.id = QUuid::createUuid();
    find.rawValue = raw;
    find.capturedAt = rowsNow.addSecs(-3600 * hoursAgo);
    find.status = Find::Status::Reviewed;
    return find;
}

FolderCache rowsProject(const QString& name, const QString& path)
{
    FolderCache project;
    project.id = QUuid::createUuid();
    project.displayName = name;
    project.path = path;
    return project;
}

// Leaves decision, vision and staleDays unset, so a row shows only what its test fills in.
SteeringItem rowsSteering(const QString& name, const QString& path)
{
    SteeringItem item;
    item.id = QUuid::createUuid();
    item.name = name;
    item.path = path;
    return item;
}

// "title | subtitle" for rows, "# title" for sections, "~ text" for hints and notes.
QStringList drawn(const std::vector<ListRow>& rows)
{
    QStringList lines;
    for (const ListRow& row : rows) {
        if (row.kind == ListRow::Kind::section)
            lines << u"# "_qs + row.title;
        else if (row.kind == ListRow::Kind::empty)
            lines << u"~ "_qs + row.title.left(23);
        else
            lines << row.title + u" | "_qs + row.subtitle
                    + (row.trailing.isEmpty() ? QString() : u" | "_qs + row.trailing);
    }
    return lines;
}

} // namespace

class ParaListRowsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void calloutRowSubtitle()
    {
        const std::vector<FolderCache> folders{rowsProject(u"Web App"_qs, u"/p/web"_qs)};
        ParaBook book;
        const QUuid area = *book.addArea(u"Health"_qs);
        // Gives the row functions what they need to turn a project path or an area id into a name.
        const paraListRows::Names names{folders, book};
        Find find = rowsFind(u"https://example.org"_qs, 1);
        find.type = ZurufType::Link;
        find.project = u"/p/web"_qs;
        // Ten characters over the limit of 120, so the cut can be seen. The limit applies to the
        // summary alone; type and project come on top.
        find.summary = QString(130, u'x');
        const ListRow row = paraListRows::calloutRow(find, true, names);
        QCOMPARE(row.subtitle, u"Link · Web App · "_qs + QString(120, u'x'));
        // Routes carry the id in upper case, while toString() gives lower case. A lookup with the
        // plain form would not match.
        QCOMPARE(row.route, u"find:"_qs + find.id.toString(QUuid::WithoutBraces).toUpper());
        // With false the project name is left out, while type and summary stay.
        QCOMPARE(paraListRows::calloutRow(find, false, names).subtitle, u"Link · "_qs + QString(120, u'x'));
        // Placed in an area: its name; with nothing to say, the capture time.
        Find bare = rowsFind(u"just words"_qs, 1);
        bare.area = area;
        QCOMPARE(paraListRows::calloutRow(bare, true, names).subtitle, u"Health"_qs);
        QVERIFY(!paraListRows::calloutRow(bare, false, names).subtitle.isEmpty());
        // An emoji at the cut stays whole.
        bare.text = QString(119, u'a') + u"👍🏽 more"_qs;
        // The thumb and its skin tone are one visible character but four UTF-16 units. After 119
        // letters it is the 120th character and stays, so the result is 123 units long; cutting at
        // unit 120 would split a surrogate pair.
        QCOMPARE(paraListRows::calloutRow(bare, false, names).subtitle, QString(119, u'a') + u"👍🏽"_qs);
    }

    void areaRows_data()
    {
        QTest::addColumn<bool>("withAreas");
        QTest::addColumn<bool>("suggestions");
        QTest::addColumn<bool>("suggesting");
        QTest::addColumn<QStringList>("lines");
        // The 7 is the number of folders built in areaRows(), the 1 is the projectsWithVocabulary
        // passed there.
        const QString vocab = u"Project Vocabulary | 1 of 7 projects — short names, synonyms, tags"_qs;
        const QString health = u"Health | no projects yet"_qs;
        // Shop has six projects but the line names only the first four. The open count still
        // covers all six: "via project" belongs to F, which is not named.
        const QString shop = u"Shop | A, B, C, D · 3 open"_qs;
        const QString hint = u"~ An area bundles project"_qs;
        // The suggestion holds seven projects and names six, so G is cut off. Its note stands in
        // front of the names.
        const QString retail = u"Retail | Selling things · A, B, C, D, E, F"_qs;
        // The hint explaining areas appears when there are neither areas nor suggestions to show.
        QTest::newRow("no areas, no suggestions: the hint") << false << false << false << QStringList{vocab, hint};
        // A suggestion replaces the hint, and the heading "Your areas" is there even with nothing
        // below it.
        QTest::newRow("suggestions below the vocabulary, no areas")
            << false << true << false << QStringList{vocab, u"# Suggestions · 1"_qs, retail, u"# Your areas"_qs};
        QTest::newRow("areas") << true << false << false << QStringList{vocab, health, shop};
        QTest::newRow("areas under suggestions: their heading")
            << true << true << false
            << QStringList{vocab, u"# Suggestions · 1"_qs, retail, u"# Your areas"_qs, health, shop};
        // While asking, the heading changes and has no count. The hint stays, because there is
        // still nothing else to show.
        QTest::newRow("asking, none yet: the heading alone")
            << false << false << true << QStringList{vocab, u"# Tavrin is suggesting areas …"_qs, hint};
        // Earlier suggestions stay visible while new ones are being fetched.
        QTest::newRow("asking again over earlier ones")
            << true << true << true
            << QStringList{vocab, u"# Tavrin is suggesting areas …"_qs, retail, u"# Your areas"_qs, health, shop};
    }

    void areaRows()
    {
        QFETCH(bool, withAreas);
        QFETCH(bool, suggestions);
        QFETCH(bool, suggesting);
        QFETCH(QStringList, lines);
        std::vector<FolderCache> folders;
        for (const QString& name : {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs, u"F"_qs})
            folders.push_back(rowsProject(name, u"/p/"_qs + name.toLower()));
        // G is in no area, so it only raises the folder total and serves as the seventh project of
        // the suggestion.
        folders.push_back(rowsProject(u"G"_qs, u"/p/g"_qs));
        ParaBook book;
        std::vector<Find> finds;
        if (withAreas) {
            book.addArea(u"Health"_qs);
            const QUuid shop = *book.addArea(u"Shop"_qs);
            for (const QString& path : {u"/p/a"_qs, u"/p/b"_qs, u"/p/c"_qs, u"/p/d"_qs, u"/p/e"_qs, u"/p/f"_qs})
                book.setProject(path, shop, true);
            // The three open finds reach Shop in different ways: by area id, through /p/f and
            // through /p/a. Together they make the "3 open".
            Find direct = rowsFind(u"direct"_qs, 1);
            direct.area = shop;
            Find viaProject = rowsFind(u"via project"_qs, 2);
            viaProject.project = u"/p/f"_qs;
            Find another = rowsFind(u"another"_qs, 3);
            another.project = u"/p/a"_qs;
            Find closed = rowsFind(u"closed"_qs, 4);
            closed.area = shop;
            // Belongs to Shop but is closed, so the count must stay at 3 and not become 4.
            closed.status = Find::Status::Used;
            finds = {direct, viaProject, another, closed};
        }
        std::vector<ParaBook::Area> suggested;
        if (suggestions) {
            ParaBook::Area retail;
            retail.id = QUuid::createUuid();
            retail.name = u"Retail"_qs;
            retail.note = u"Selling things"_qs;
            retail.projectPaths = {u"/p/a"_qs, u"/p/b"_qs, u"/p/c"_qs, u"/p/d"_qs, u"/p/e"_qs, u"/p/f"_qs, u"/p/g"_qs};
            suggested.push_back(retail);
        }
        // The list is built from the arguments alone, so each combination of the three flags can
        // be set up directly.
        const std::vector<ListRow> rows = paraListRows::areaRows({.para = book,
                                                                  .folders = folders,
                                                                  .finds = finds,
                                                                  .projectsWithVocabulary = 1,
                                                                  .suggestions = suggested,
                                                                  .suggesting = suggesting});
        QCOMPARE(drawn(rows), lines);
        // A suggestion is never selected: its line offers "Accept" and "No".
        for (const ListRow& row : rows)
            if (row.key.startsWith(u"suggestion:"_qs)) {
                // Such a row is answered with its buttons. If it could be selected, firstRoute()
                // might open an area that does not exist yet.
                QVERIFY(!row.selectable());
                QCOMPARE(RowAction::captions(row.actions), (QStringList{u"Accept"_qs, u"No"_qs}));
            }
        // The vocabulary line is never taken first.
        QCOMPARE(paraListRows::firstRoute(rows).has_value(), withAreas);
    }

    void resourcesSplitByDue_data()
    {
        QTest::addColumn<int>("ageHours");
        // Negative values mean the review date has passed.
        QTest::addColumn<int>("reviewInHours"); // 0: no review date
        QTest::addColumn<QStringList>("lines");
        const QString newer = u"newer | "_qs;
        // Two days is not yet due and three days is. With nothing due there is a single heading
        // with a count; once a follow-up section exists, "Links" loses its number.
        QTest::newRow("two days old: links with a count")
            << 48 << 0 << QStringList{u"# Links · 2"_qs, newer, u"old | "_qs};
        QTest::newRow("three days old: follow-up, plain Links")
            << 72 << 0 << QStringList{u"# Follow-up"_qs, u"old | "_qs, u"# Links"_qs, newer};
        // A review date overrides the age in both directions: 500 hours would be long due, but the
        // review is still 5 hours ahead.
        QTest::newRow("old but reviewed later: a link")
            << 500 << 5 << QStringList{u"# Links · 2"_qs, newer, u"old | "_qs};
        // One hour old and so not due by age, but its review date lies an hour back.
        QTest::newRow("new but review date passed: follow-up")
            << 1 << -1 << QStringList{u"# Follow-up"_qs, u"old | "_qs, u"# Links"_qs, newer};
    }

    void resourcesSplitByDue()
    {
        QFETCH(int, ageHours);
        QFETCH(int, reviewInHours);
        QFETCH(QStringList, lines);
        const std::vector<FolderCache> folders;
        const ParaBook book;
        Find newer = rowsFind(u"newer"_qs, 0);
        // Setting an empty summary keeps the subtitle empty, so the expected lines need no capture
        // time.
        newer.summary = QString();
        Find old = rowsFind(u"old"_qs, ageHours);
        old.summary = QString();
        // Leaves reviewAt unset for 0, so that only the age decides in those rows.
        if (reviewInHours != 0)
            old.reviewAt = rowsNow.addSecs(3600 * reviewInHours);
        // The finds have no type: the function takes the list it is given as links and only sorts
        // out what is due.
        QCOMPARE(drawn(paraListRows::resourceRows({newer, old}, {folders, book}, rowsNow)), lines);
        // An empty list gives the hint alone, without any headings.
        QCOMPARE(drawn(paraListRows::resourceRows({}, {folders, book}, rowsNow)),
                 QStringList{u"~ Links, repos and videos"_qs});
    }

    void archiveRows()
    {
        const std::vector<FolderCache> folders;
        const ParaBook book;
        std::vector<Find> done;
        // 150 is more than the 100 rows the list shows. The index is also the age in hours, so
        // "done 0" is the newest and comes first.
        for (int index = 0; index < 150; ++index) {
            done.push_back(rowsFind(u"done %1"_qs.arg(index), index));
            done.back().summary = QString();
        }
        SteeringItem parked = rowsSteering(u"Parked One"_qs, u"/p/parked"_qs);
        PortfolioDecision park;
        park.verdict = PortfolioDecision::Verdict::Park;
        // Kept as text in ISO form; the row shows its date part only.
        park.reviewAt = u"2025-03-01T00:00:00Z"_qs;
        parked.decision = park;
        parked.vision = u"Ship the beta"_qs;
        // The third list is empty and adds no section, which the exact row count below confirms.
        const std::vector<ListRow> rows = paraListRows::archiveRows(done, {parked}, {}, {folders, book});
        const QStringList lines = drawn(rows);
        // The heading counts all 150 callouts although only 100 of them follow.
        QCOMPARE(lines.first(), u"# Done and discarded callouts · 150"_qs);
        QCOMPARE(lines.count(u"# Parked — resting until the review date · 1"_qs), 1);
        QCOMPARE(lines.last(), u"Parked One | Review date 2025-03-01 · Ship the beta"_qs);
        // Heading, 100 callouts, second heading and one parked project: 103 rows.
        QCOMPARE(rows.size(), size_t(1 + 100 + 1 + 1)); // 100 of the 150 callouts
        // The heading in front has no route to take, so the first callout is chosen.
        QCOMPARE(paraListRows::firstRoute(rows),
                 u"find:"_qs + done.front().id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(drawn(paraListRows::archiveRows({}, {}, {}, {folders, book})),
                 QStringList{u"~ Done callouts, parked a"_qs});
    }

    void archivedProjectSubtitles_data()
    {
        QTest::addColumn<QString>("reviewAt");
        QTest::addColumn<QString>("vision");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("both") << u"2025-03-01T00:00:00Z"_qs << u"Ship the beta"_qs
                              << u"Review date 2025-03-01 · Ship the beta"_qs;
        // A missing part takes its separator with it: no dot is left at the end, nor at the start
        // in the next row.
        QTest::newRow("no vision") << u"2025-03-01T00:00:00Z"_qs << QString() << u"Review date 2025-03-01"_qs;
        // 40 characters over the limit of 100. Without a review date the vision stands alone.
        QTest::newRow("no review date: vision cut to 100") << QString() << QString(140, u'v') << QString(100, u'v');
    }

    void archivedProjectSubtitles()
    {
        QFETCH(QString, reviewAt);
        QFETCH(QString, vision);
        QFETCH(QString, subtitle);
        SteeringItem item = rowsSteering(u"P"_qs, u"/p"_qs);
        PortfolioDecision stop;
        stop.verdict = PortfolioDecision::Verdict::Stopp;
        // An empty column leaves the field unset, which is the case to be tested, instead of
        // storing an empty text.
        if (!reviewAt.isEmpty())
            stop.reviewAt = reviewAt;
        item.decision = stop;
        if (!vision.isEmpty())
            item.vision = vision;
        QCOMPARE(paraListRows::archivedProjectSubtitle(item), subtitle);
    }

    void projectRows()
    {
        ParaBook book;
        const QUuid shop = *book.addArea(u"Shop"_qs);
        // This link to Shop is where "Area Shop" in the expected row comes from; the steering item
        // itself knows no area.
        book.setProject(u"/p/web"_qs, shop, true);
        SteeringItem web = rowsSteering(u"Web"_qs, u"/p/web"_qs);
        SteeringItem quiet = rowsSteering(u"Quiet"_qs, u"/p/quiet"_qs);
        // 1 reads "worked on yesterday" and the 0 further down "worked on today".
        quiet.staleDays = 1;
        SteeringItem today = rowsSteering(u"Today"_qs, u"/p/today"_qs);
        today.staleDays = 0;
        SteeringItem busy = rowsSteering(u"Busy"_qs, u"/p/busy"_qs);
        busy.staleDays = 3;
        Find newest = rowsFind(u"fix the login"_qs, 1);
        newest.project = u"/p/busy"_qs;
        // Differs from the raw text in its capital letter, so the expected row shows that the
        // title is preferred.
        newest.title = u"Fix the login"_qs;
        // Newer than the other find of Busy but archived. If closed finds were not skipped, its
        // text would become the subtitle.
        Find closed = rowsFind(u"closed"_qs, 0);
        closed.project = u"/p/busy"_qs;
        closed.status = Find::Status::Archived;
        ParaProjects projects;
        projects.weiter = {web, quiet};
        projects.withZurufe = {busy};
        projects.recent = {today};
        // The callout counts at the end of the rows come from here and not from the finds: Busy
        // shows 2 with one open find in the list, and Web shows 1 with none.
        projects.openZurufe = {{u"/p/busy"_qs, 2}, {u"/p/web"_qs, 1}};
        const std::vector<Find> finds{closed, newest};
        const std::vector<ListRow> rows = paraListRows::projectRows(
            {.projects = projects, .para = book, .finds = finds, .openGoal = [](const QString& path) {
                 // Only Web has a goal; for the other paths the row leaves the goal out.
                 return path == u"/p/web"_qs ? std::optional(u"Launch"_qs) : std::nullopt;
             }});
        // Busy was last worked on 3 days ago, but its newest open callout takes the subtitle. The
        // closing hint about parked and stopped projects follows after the last section.
        QCOMPARE(drawn(rows),
                 (QStringList{u"# Continuing · 2"_qs, u"Web | Area Shop · Goal: Launch | 1 callout"_qs,
                              u"Quiet | worked on yesterday"_qs, u"# With open callouts"_qs,
                              u"Busy | Fix the login | 2 callouts"_qs, u"# Active, not decided yet"_qs,
                              u"Today | worked on today"_qs, u"~ Parked and stopped proj"_qs}));
        // Row 0 is the heading, so the first project, Web, is the one to open.
        QCOMPARE(paraListRows::firstRoute(rows), rows.at(1).route);
        const ParaProjects none;
        // Without projects there is no goal to ask for, so openGoal can stay empty. Both hints
        // remain: the one for the empty list and the closing one.
        QCOMPARE(drawn(paraListRows::projectRows({.projects = none, .para = book, .finds = {}, .openGoal = {}})),
                 (QStringList{u"~ No active project: noth"_qs, u"~ Parked and stopped proj"_qs}));
    }
};

TAVRIN_TEST(ParaListRowsTest)
#include "ParaListRowsTest.moc"
