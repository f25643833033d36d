/*
 * Checks the steps of a project vocabulary build one by one: shorten a readme, write the numbered
 * prompt, parse the JSON answer, store it in a ParaBook, cut batches, prune, count and estimate
 * the time left. The IDs tie these steps together: the prompt calls the projects P1, P2 and so on
 * by position, the answer uses them as keys, and store turns each back into the path at that
 * position of the same batch. Each slot ending in _data fills the table for the slot of the same
 * name. No test starts the app or asks a model.
 */
#include "Tavrin/Callouts/ProjectVocabulary.h"
#include "Tavrin/Callouts/VocabProgress.h"
#include "tests/Tavrin/Callouts/Routing/RoutingFixtures.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// A fixed UTC time is passed in wherever a time is needed, so stored stamps and elapsed seconds
// compare exactly on every run.
const QDateTime vocabNow = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// Paths count from 0 while prompt IDs count from 1, so P3 belongs to /w/p2. The expectations in
// answerKeys rest on this offset.
std::vector<FolderCache> numberedProjects(int count)
{
    std::vector<FolderCache> projects;
    for (int i = 0; i < count; ++i)
        projects.push_back(test::knownProject(u"p"_qs + QString::number(i), u"/w/p"_qs + QString::number(i)));
    return projects;
}

QStringList folderPaths(const std::vector<FolderCache>& batch)
{
    QStringList paths;
    for (const FolderCache& project : batch)
        paths << project.path;
    return paths;
}

} // namespace

class ProjectVocabularyTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readmeHead_data()
    {
        QTest::addColumn<QString>("readme");
        QTest::addColumn<QString>("head");
        // Badge, image and tag lines go, and so does the blank line. The kept lines are joined
        // with one blank but keep their indentation, which is why three blanks follow "# Shop":
        // one from the join, two from the indented line.
        QTest::newRow("badges, images and markup dropped")
            << u"# Shop\n\n[![ci](x)](y)\n![logo](l.png)\n  <p align=center>\n  indented line\nlast"_qs
            << u"# Shop   indented line last"_qs;
        QTest::newRow("blank lines") << u"a\n   \nb"_qs << u"a b"_qs;
        QTest::newRow("cut at 600") << QString(700, QLatin1Char('x')) << QString(600, QLatin1Char('x'));
        QTest::newRow("empty") << QString() << QString();
    }
    void readmeHead()
    {
        QFETCH(QString, readme);
        QFETCH(QString, head);
        QCOMPARE(ProjectVocabulary::readmeHead(readme), head);
    }

    void thePromptNumbersTheBatch()
    {
        // Shop has only an aiNote, so that note describes it. Its parent folder, clients, becomes
        // the "Folder in" line.
        FolderCache shop = test::knownProject(u"Shop"_qs, u"/work/clients/shop"_qs);
        shop.data = WibbeltData();
        shop.data->scoring.aiNote = u"An online shop."_qs;
        ReEntryReport report;
        // Longer than the 300 characters the prompt takes from it, so the expectation below also
        // proves the cut.
        report.vision = QString(400, QLatin1Char('v'));
        FolderCache kasse = test::knownProject(u"Kasse"_qs, u"/work/pos/kasse"_qs);
        kasse.data = WibbeltData();
        // Must not show up in the prompt: once a report has a vision, the vision describes the
        // project in place of the note.
        kasse.data->scoring.aiNote = u"not this"_qs;
        kasse.data->report = report;
        std::vector<ProjectVocabulary::Subject> subjects{ProjectVocabulary::subject(shop),
                                                         ProjectVocabulary::subject(kasse)};
        // Set by hand since these folders are made up. The line break turns into a blank in the
        // prompt, while Kasse, without a readme, gets no line for it.
        subjects.at(0).readme = u"# Shop\nSells things"_qs;
        const QString prompt = ProjectVocabulary::vocabularyPrompt(subjects, u"Ada"_qs);
        QVERIFY(prompt.startsWith(u"For each project below: what does Ada call it when speaking into the phone"_qs));
        QVERIFY(prompt.contains(u"### P1: Shop\nFolder in: clients\nAn online shop.\n# Shop Sells things\n\n"
                                u"### P2: Kasse\nFolder in: pos\n"_qs
                                + QString(300, QLatin1Char('v')) + u"\n\n"_qs));
        QVERIFY(prompt.endsWith(u"Return ONLY JSON, keys = the IDs P1, P2 … as above:\n"
                                u"{\"P1\": {\"aliases\": [\"…\"], \"tags\": [\"…\"]}}"_qs));
    }

    // The files are added from last choice to first, so each new one has to win over those already
    // there. Another order of writes would not prove the ranking. With none of them present the
    // result is empty.
    void theReadmeIsTheFirstReadableOfThree()
    {
        QTemporaryDir dir;
        QCOMPARE(ProjectVocabulary::readReadme(dir.path()), QString());
        test::writeFile(dir.filePath(u"README"_qs), "plain");
        QCOMPARE(ProjectVocabulary::readReadme(dir.path()), u"plain"_qs);
        test::writeFile(dir.filePath(u"readme.md"_qs), "lower");
        QCOMPARE(ProjectVocabulary::readReadme(dir.path()), u"lower"_qs);
        test::writeFile(dir.filePath(u"README.md"_qs), "upper");
        QCOMPARE(ProjectVocabulary::readReadme(dir.path()), u"upper"_qs);
    }

    void parseVocabulary()
    {
        // P1 has nine aliases left once the empty one is dropped and "Shop" is trimmed, so the
        // limit of eight cuts off "h". P2 is skipped because its value is no object. P3 has seven
        // tags, one above the limit of six, and is kept although it names no aliases.
        const QString answer = u"Sure! {\"P1\": {\"aliases\": [\" Shop \", \"\", \"a\", \"b\", \"c\", \"d\", \"e\", "
                               u"\"f\", \"g\", \"h\"], \"tags\": [\"swift\", 3]}, \"P2\": \"no object\", "
                               u"\"P3\": {\"tags\": [\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\"]}} thanks"_qs;
        const QMap<QString, ProjectVocabulary::Words> parsed = ProjectVocabulary::parseVocabulary(answer);
        QCOMPARE(parsed.keys(), (QStringList{u"P1"_qs, u"P3"_qs}));
        QCOMPARE(parsed.value(u"P1"_qs).aliases,
                 (QStringList{u"Shop"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs, u"g"_qs}));
        QCOMPARE(parsed.value(u"P1"_qs).tags, QStringList{}); // not a list of strings
        QCOMPARE(parsed.value(u"P3"_qs).tags.size(), 6);
        // Both braces are there but in the wrong order, so there is no span between them to parse.
        QVERIFY(ProjectVocabulary::parseVocabulary(u"} nothing {"_qs).isEmpty());
        QVERIFY(ProjectVocabulary::parseVocabulary(u"{broken"_qs).isEmpty());
        QVERIFY(ProjectVocabulary::parseVocabulary(QString()).isEmpty());
    }

    // An empty path marks a key that must be refused. The batch holds 25 projects, so P1 and P25
    // are the outer valid keys, and P0 and P26 lie just outside.
    void answerKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::newRow("P1") << u"P1"_qs << u"/w/p0"_qs;
        QTest::newRow("blanks around") << u" P3 "_qs << u"/w/p2"_qs;
        // The digits are read as a number, so P03 means the same as P3.
        QTest::newRow("leading zero") << u"P03"_qs << u"/w/p2"_qs;
        QTest::newRow("P25") << u"P25"_qs << u"/w/p24"_qs;
        QTest::newRow("P0") << u"P0"_qs << QString();
        QTest::newRow("P26") << u"P26"_qs << QString();
        QTest::newRow("bare number") << u"3"_qs << QString();
        QTest::newRow("blank inside") << u"P 3"_qs << QString();
    }
    void answerKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, path);
        ParaBook book;
        const std::vector<FolderCache> batch = numberedProjects(25);
        const qsizetype stored = ProjectVocabulary::store(book, batch, {{key, {{u"alias"_qs}, {}}}}, vocabNow);
        QCOMPARE(stored, path.isEmpty() ? 0 : 1);
        QCOMPARE(book.vocab.keys(), path.isEmpty() ? QStringList{} : QStringList{path});
        if (!path.isEmpty())
            QCOMPARE(book.vocab.value(path), (ParaBook::Vocab{{u"alias"_qs}, {}, vocabNow}));
    }

    // An empty answer still overwrites: the old alias, the old tag and the nine-day-old stamp all
    // go, nothing is merged. The entry itself stays, with the new time.
    void anEntryIsReplacedWhole()
    {
        ParaBook book;
        const std::vector<FolderCache> batch = numberedProjects(1);
        book.vocab.insert(u"/w/p0"_qs, {{u"old"_qs}, {u"tag"_qs}, vocabNow.addDays(-9)});
        ProjectVocabulary::store(book, batch, {{u"P1"_qs, {}}}, vocabNow);
        QCOMPARE(book.vocab.value(u"/w/p0"_qs), (ParaBook::Vocab{{}, {}, vocabNow}));
    }

    void batches_data()
    {
        QTest::addColumn<int>("projects");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QStringList>("only");
        QTest::addColumn<int>("maxBatches");
        QTest::addColumn<QList<int>>("sizes");
        // p0 has an entry from the test body, so 26 of the 27 projects remain, one more than a
        // batch holds.
        QTest::newRow("26 without entries: 25 and 1") << 27 << false << QStringList() << 99 << QList<int>{25, 1};
        QTest::newRow("force takes all") << 27 << true << QStringList() << 99 << QList<int>{25, 2};
        // 80 projects would make four batches; the cap keeps the first two and leaves the other 30
        // projects out.
        QTest::newRow("capped") << 80 << true << QStringList() << 2 << QList<int>{25, 25};
        // Naming a path asks for it again even without force, although p0 already has its entry.
        QTest::newRow("only, with an entry") << 27 << false << QStringList{u"/w/p0"_qs} << 99 << QList<int>{1};
        // No match gives no batch at all, not one empty batch.
        QTest::newRow("only, unknown path") << 27 << false << QStringList{u"/gone"_qs} << 99 << QList<int>{};
    }
    void batches()
    {
        QFETCH(int, projects);
        QFETCH(bool, force);
        QFETCH(QStringList, only);
        QFETCH(int, maxBatches);
        QFETCH(QList<int>, sizes);
        ParaBook book;
        // Both lists are empty, yet the project counts as done: it is the entry that matters, not
        // the words in it.
        book.vocab.insert(u"/w/p0"_qs, {{}, {}, vocabNow}); // p0 has an entry already
        // An empty list in the table means no restriction, which the call expects as nullopt.
        const std::optional<QSet<QString>> restricted = only.isEmpty()
            ? std::nullopt
            : std::optional(QSet<QString>(only.cbegin(), only.cend()));
        const auto cut = ProjectVocabulary::batches(numberedProjects(projects), book, force, restricted, maxBatches);
        QList<int> found;
        for (const auto& batch : cut)
            found << int(batch.size());
        QCOMPARE(found, sizes);
        // The batches keep the order of the projects: with p0 skipped, p1 comes first.
        if (!cut.empty() && !force && only.isEmpty())
            QCOMPARE(folderPaths(cut.front()).first(), u"/w/p1"_qs);
    }

    void pruneAndCount()
    {
        ParaBook book;
        book.vocab.insert(u"/w/p0"_qs, {{}, {}, vocabNow});
        book.vocab.insert(u"/w/gone"_qs, {{}, {}, vocabNow});
        const std::vector<FolderCache> projects = numberedProjects(3);
        // The count runs over the projects, not the book, so the entry for /w/gone adds nothing
        // and the result is 1 of 3.
        QCOMPARE(ProjectVocabulary::projectsWithVocabulary(projects, book), 1);
        // The return value tells whether something was removed, hence false on the second call,
        // when the book already fits.
        QVERIFY(ProjectVocabulary::prune(book, projects));
        QCOMPARE(book.vocab.keys(), QStringList{u"/w/p0"_qs});
        QVERIFY(!ProjectVocabulary::prune(book, projects));
    }

    void minutesLeft_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("minutes"); // -1: none
        // Without a finished project there is no pace to project from, so there is no estimate.
        QTest::newRow("nothing back yet") << 0 << 100 << 30 << -1;
        QTest::newRow("all back") << 100 << 100 << 30 << -1;
        // 30 s for 25 projects is 1.2 s each; the 75 left need 90 s, or 1.5 minutes, shown as 2.
        QTest::newRow("25 of 100 in 30 s") << 25 << 100 << 30 << 2;
        QTest::newRow("never 0") << 99 << 100 << 1 << 1;
    }
    void minutesLeft()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, seconds);
        QFETCH(int, minutes);
        const VocabProgress progress{done, total, vocabNow};
        QCOMPARE(progress.minutesLeft(vocabNow.addSecs(seconds)).value_or(-1), minutes);
    }
};

// The .moc include below has to stay: the Q_OBJECT class is declared in a source file, so moc's
// output must be compiled in here.
TAVRIN_TEST(ProjectVocabularyTest)

#include "ProjectVocabularyTest.moc"
