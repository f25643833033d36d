/*
 * Runs the callout store's routing, PARA book, area suggestions and README facts on a real
 * WibbeltStore with a fake AI provider behind it. The tests build their own SliceStore, so
 * projects, book and prepared answers do not carry over from one to the next. Changes go in
 * through para(), routing(), changes() or areaSuggester(), and results are read back from memory,
 * from the status line and, through saved(), from the file. An AI answer has to be prepared before
 * the call that uses it, and coroutines are driven to their end with the fixture's await.
 */
#include "Tavrin/Callouts/AreaSuggester.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/AppLog.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

using namespace tavrin;
using test::FakeAIProvider;

namespace {

// The id is new on each call, so the tests tell projects apart by path. The path is also what
// aliases, vocabulary and areas in the book refer to.
FolderCache sliceProject(const QString& name, const QString& path)
{
    FolderCache project;
    project.id = QUuid::createUuid();
    project.displayName = name;
    project.path = path;
    return project;
}

// A store with two projects, Shop and Kasse, its PARA book in the fixture's folder.
class SliceStore final {
public:
    // Projects and provider are in place before the CalloutStore is attached and its book loaded.
    // Only the address of the attached store is kept; nothing here owns or deletes it.
    SliceStore()
    {
        m_fixture.store().setCachedFolders(
            {sliceProject(u"Shop"_qs, u"/p/shop"_qs), sliceProject(u"Kasse"_qs, u"/p/kasse"_qs)});
        m_fixture.store().setAIProvider(m_provider);
        m_callouts = &m_fixture.store().attachOnce<CalloutStore>();
        m_callouts->para().loadPara(QDir(m_fixture.root()).filePath(u"para.json"_qs));
    }
    // m_callouts points into the store held by m_fixture, so a copied SliceStore would work on the
    // callouts of the object it came from.
    Q_DISABLE_COPY_MOVE(SliceStore)

    WibbeltStore& store() { return m_fixture.store(); }
    CalloutStore& callouts() { return *m_callouts; }
    FakeAIProvider& provider() { return *m_provider; }
    test::StoreFixture& fixture() { return m_fixture; }
    // Reads the file anew on each call instead of handing out the slice's own book. A change that
    // stayed in memory only therefore shows up as a difference from book().
    ParaBook saved() const { return ParaBook::load(m_callouts->para().paraPath(), QDateTime::currentDateTimeUtc()); }

private:
    test::StoreFixture m_fixture;
    // Shared with the store by setAIProvider, so a test can still prepare answers and read the
    // recorded calls after the store has been given the provider.
    std::shared_ptr<FakeAIProvider> m_provider = std::make_shared<FakeAIProvider>();
    CalloutStore* m_callouts = nullptr;
};

// Only the id and the text are set. Project and area keep their defaults, so routing has nothing
// but the words to go by.
Find sliceCallout(const QString& raw)
{
    Find find;
    find.id = QUuid::createUuid();
    find.rawValue = raw;
    return find;
}

} // namespace

// The private slots are the test functions that Qt Test runs. As the Q_OBJECT class is defined in
// a .cpp file, its moc output has to be included at the end, or the meta-object's symbols would be
// undefined when linking.
class RoutingSliceTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void routingFollowsTheProjectsAndTheBook()
    {
        SliceStore slice;
        // Neither Shop nor Kasse occurs in the text and nothing has been learned yet, so there is
        // no project to return.
        QCOMPARE(slice.callouts().routing().routeWithoutAI(sliceCallout(u"idea for laden"_qs)).project, std::nullopt);
        // A whole phrase is taught, but the next check looks for the key "laden" alone: the alias
        // has to be stored by word, not just as the full text.
        slice.callouts().routing().learnAlias(u"idea for laden"_qs, u"/p/kasse"_qs);
        QCOMPARE(slice.saved().aliases.value(u"laden"_qs), u"/p/kasse"_qs);
        QCOMPARE(slice.callouts().routing().routeWithoutAI(sliceCallout(u"idea for laden"_qs)).project, u"/p/kasse"_qs);
        // A renamed project is found under its new name at once.
        std::vector<FolderCache> folders = slice.store().state().cachedFolders;
        // Entry 0 is Shop. Only its display name changes; the path stays, which is why the new
        // name still leads to /p/shop.
        folders.at(0).displayName = u"Boutique"_qs;
        slice.store().setCachedFolders(folders);
        QCOMPARE(slice.callouts().routing().routeWithoutAI(sliceCallout(u"bug in boutique"_qs)).project, u"/p/shop"_qs);
        // The old name has to stop matching. This would fail if routing kept the names it saw in
        // the calls above.
        QCOMPARE(slice.callouts().routing().routeWithoutAI(sliceCallout(u"bug in shop"_qs)).project, std::nullopt);
        // Vocabulary written later counts too.
        slice.callouts().para().changePara([](ParaBook& book) {
            // The entry hangs on the project's path. One word in its first list is enough to route
            // a text that never mentions Kasse.
            book.vocab.insert(u"/p/kasse"_qs, {{u"till"_qs}, {}, QDateTime::currentDateTimeUtc()});
        });
        QCOMPARE(slice.callouts().routing().routeWithoutAI(sliceCallout(u"the till hangs"_qs)).project, u"/p/kasse"_qs);
    }

    void namesAndPlaces()
    {
        SliceStore slice;
        const std::optional<QUuid> area = slice.callouts().para().addArea(u"Clients"_qs);
        QVERIFY(area);
        Find find = sliceCallout(u"x"_qs);
        find.area = area;
        QCOMPARE(slice.callouts().routing().placeName(find), u"Area Clients"_qs);
        // The area is still set at this point: a callout that has both is named after its project.
        find.project = u"/p/kasse"_qs;
        QCOMPARE(slice.callouts().routing().placeName(find), u"Kasse"_qs);
        // No known project has this path, so the name falls back to the last part of the path.
        QCOMPARE(slice.callouts().routing().projectName(u"/else/where"_qs), u"where"_qs);
    }

    void areaChangesAreSavedAtOnce()
    {
        SliceStore slice;
        // The spy has to exist before the first change. Adding, assigning and renaming give one
        // signal each, which makes the three counted below.
        QSignalSpy changed(&slice.callouts(), &CalloutStore::paraChanged);
        const QUuid clients = *slice.callouts().para().addArea(u"Clients"_qs);
        // Names are compared without regard to case, so CLIENTS collides with Clients and no id
        // comes back.
        QCOMPARE(slice.callouts().para().addArea(u"CLIENTS"_qs), std::nullopt);
        // The area is addressed by its id, which is why the same id still works for the rename and
        // would go on working after it.
        slice.callouts().para().setProject(u"/p/shop"_qs, clients, true);
        slice.callouts().para().renameArea(clients, u"Customers"_qs);
        QCOMPARE(slice.saved(), slice.callouts().para().book());
        QCOMPARE(slice.saved().areas.at(0).name, u"Customers"_qs);
        QCOMPARE(slice.saved().areas.at(0).projectPaths, QStringList{u"/p/shop"_qs});
        QCOMPARE(changed.count(), 3); // the refused name changed nothing
        // This change goes in through changes() instead of para() and must reach the file all the
        // same. It comes after the signal count, so it plays no part in it.
        slice.callouts().changes().snoozeRueckfrage(QUuid::createUuid(), QDateTime::currentDateTimeUtc());
        QCOMPARE(slice.saved().snoozed.size(), 1);
    }

    void aBookThatCannotBeSavedSaysSo()
    {
        SliceStore slice;
        const QString blocker = QDir(slice.fixture().root()).filePath(u"blocker"_qs);
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly)); // a file where the book's folder should be
        file.close();
        // A path cannot lead through a plain file, so this save fails whoever runs the test.
        // Folder permissions, by contrast, do not hold root back.
        slice.callouts().para().loadPara(blocker + u"/para.json"_qs);
        // An id comes back although the save fails: the return value tells that the name was
        // accepted, not that it was written.
        QVERIFY(slice.callouts().para().addArea(u"Clients"_qs));
        QCOMPARE(slice.store().state().statusLine(), u"⚠️ PARA book not saved: "_qs + blocker + u"/para.json"_qs);
        QCOMPARE(slice.callouts().para().book().areas.size(), size_t(1)); // kept for the next save
    }

    // An unreadable book of which no copy can be kept is never saved over: the change stays in
    // memory, the book on disk as it was, and the status line says why.
    void anUnreadableBookWithoutACopyIsNotSavedOver()
    {
        SliceStore slice;
        // Room for the name and for a save's temporary beside it, none for the copy's longer name.
        const QString path = QDir(slice.fixture().root()).filePath(u"para-"_qs + QString(235, u'p') + u".json"_qs);
        // The file name has 5 + 235 + 5 = 245 characters, ten short of the usual limit of 255
        // bytes for a name. The content is no valid book, so loading it has to count as
        // unreadable.
        test::writeFile(path, "not a book");
        slice.callouts().para().loadPara(path);
        QVERIFY(slice.callouts().para().addArea(u"Clients"_qs));
        QCOMPARE(test::readFile(path), QByteArray("not a book"));
        QCOMPARE(slice.store().state().statusLine(),
                 u"⚠️ PARA book not saved: no copy of the unreadable "_qs + path + u" could be kept"_qs);
        QCOMPARE(slice.callouts().para().book().areas.size(), size_t(1));
        // Exactly one entry may match. A half-made copy or a leftover temporary whose name begins
        // the same way would appear here as a second one.
        QCOMPARE(QDir(slice.fixture().root()).entryList({u"para-*"_qs}, QDir::AllEntries | QDir::System),
                 QStringList{QFileInfo(path).fileName()});
    }

    // A book whose folder refuses writes: the change stays in memory, the save hands back why,
    // and the status line and the log say it was not saved.
    void aBookInAReadOnlyFolderIsReported()
    {
        // Root may write into a read-only folder, so the save would succeed and the test would
        // prove nothing. In that case the function is handed by name to failureUnprivileged, and
        // an empty text back counts as a pass.
        if (geteuid() == 0) {
            const QString failure = test::failureUnprivileged("RoutingSliceTest", QTest::currentTestFunction());
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        // Has to live for as long as the saves run, because the log text read at the end is
        // expected to contain their message.
        const test::QtMessagesToLog toLog;
        SliceStore slice;
        const test::ReadOnlyFolder folder(QDir(slice.fixture().root()).filePath(u"locked"_qs));
        // Checks the premise first: in a folder that stayed writable the later checks would fail
        // for a reason that is hard to see.
        QVERIFY(folder.isReadOnly());
        const QString path = folder.path() + u"/para.json"_qs;
        slice.callouts().para().loadPara(path);
        QVERIFY(slice.callouts().para().addArea(u"Clients"_qs));
        QCOMPARE(slice.store().state().statusLine(), u"⚠️ PARA book not saved: "_qs + path);
        QCOMPARE(slice.callouts().para().book().areas.size(), size_t(1));
        QVERIFY(!QFile::exists(path));
        // Overwrites the message left by addArea, so that the same message after savePara can only
        // come from that second save.
        slice.store().reportStatus(lcStore(), u"✅ before"_qs);
        const Result<void> saved = slice.callouts().para().savePara();
        QVERIFY(!saved);
        QVERIFY(!saved.error().isEmpty());
        QCOMPARE(slice.store().state().statusLine(), u"⚠️ PARA book not saved: "_qs + path);
        const QString log = test::appLogText();
        // The log line must end in the very error text that savePara returned; the newline in the
        // pattern rules out anything after it.
        QVERIFY2(log.contains(u"ERROR tavrin.callouts.routing: PARA book not saved: "_qs + path + u" - "_qs
                              + saved.error() + u'\n'),
                 qPrintable(log.right(400)));
    }

    void suggestingAndAcceptingAreas()
    {
        SliceStore slice;
        const QUuid games = *slice.callouts().para().addArea(u"Games"_qs);
        slice.callouts().para().setProject(u"/p/shop"_qs, games, true);
        // P1 and P2 stand for the projects in list order, Shop and Kasse, as the accepted paths
        // show further down. Of the three entries, "games" repeats the existing area Games in
        // another case and is dropped, which leaves two suggestions.
        slice.provider().answerText(
            FakeAIProvider::Operation::Complete,
            u"[{\"name\": \"Retail\", \"why\": \"Selling things\", \"projects\": [\"P1\", \"P2\"]},"
            u" {\"name\": \"games\", \"projects\": [\"P1\"]}, {\"name\": \"Tills\", \"projects\": [\"P2\"]}]"_qs);
        AreaSuggester& suggester = slice.callouts().areaSuggester();
        slice.fixture().await(suggester.suggestAreas());
        QCOMPARE(slice.store().state().statusLine(), u"🗂 2 areas suggested"_qs);
        QCOMPARE(suggester.areaSuggestions().size(), size_t(2));
        // The prompt has to name the areas that exist, so that the provider can avoid proposing
        // them again.
        QVERIFY(slice.provider().calls().at(0).input.contains(u"Already there: Games."_qs));
        // A copy, not a reference: accepting takes the entry out of the list, and its id is still
        // compared afterwards.
        const ParaBook::Area retail = suggester.areaSuggestions().at(0);
        suggester.acceptAreaSuggestion(retail);
        const ParaBook saved = slice.saved();
        QCOMPARE(saved.areas.size(), size_t(2));
        QCOMPARE(saved.areas.at(0).projectPaths, QStringList{}); // Shop left Games
        QCOMPARE(saved.areas.at(1).name, u"Retail"_qs);
        QCOMPARE(saved.areas.at(1).note, std::optional(u"Selling things"_qs));
        QCOMPARE(saved.areas.at(1).projectPaths, (QStringList{u"/p/shop"_qs, u"/p/kasse"_qs}));
        // The book gives an accepted area an id of its own, so the suggestion's id cannot be used
        // to find it there.
        QVERIFY(saved.areas.at(1).id != retail.id);
        QCOMPARE(suggester.areaSuggestions().size(), size_t(1)); // Tills still waits
        // A name taken meanwhile: nothing changes and the suggestion keeps waiting.
        slice.callouts().para().addArea(u"Tills"_qs);
        suggester.acceptAreaSuggestion(suggester.areaSuggestions().at(0));
        QCOMPARE(suggester.areaSuggestions().size(), size_t(1));
        // Games, Retail and the Tills added by hand make three. A second Tills from the suggestion
        // would make four.
        QCOMPARE(slice.saved().areas.size(), size_t(3));
    }

    void aCaptureIsFiledUnderAnAreaOfTheBook()
    {
        SliceStore slice;
        auto database = std::make_shared<FindStore>(QDir(slice.fixture().root()).filePath(u"finds.db"_qs));
        // SliceStore has already attached the CalloutStore, so attachOnce gives the same object as
        // slice.callouts(), and the database is installed there.
        slice.store().attachOnce<CalloutStore>().installCallouts(database,
                                                                 [] { return QDateTime::currentDateTimeUtc(); });
        // Has to come before the capture: the area's name goes into the prompt, and the name in
        // the answer is turned back into this id.
        const QUuid clients = *slice.callouts().para().addArea(u"Clients"_qs);
        slice.provider().answerText(FakeAIProvider::Operation::Complete,
                                    u"{\"title\": \"Invoice\", \"type\": \"auftrag\", \"project\": null, "
                                    u"\"area\": \"Clients\", \"related\": []}"_qs);
        slice.fixture().await(
            slice.store().attachOnce<CalloutStore>().capture().captureFromClipboard(u"send the invoice to Rolf"_qs));
        QVERIFY(slice.provider().calls().at(0).input.contains(u"\nAreas: Clients\n"_qs));
        // Both this check and the next one poll, since the row may be stored before the answer has
        // given it an area.
        QTRY_COMPARE(database->all().size(), size_t(1));
        QTRY_COMPARE(database->all().front().area, std::optional(clients));
        QCOMPARE(database->all().front().assignedBy, std::optional(Find::Assignment::Ki));
    }

    void aFailedSuggestionKeepsTheEarlierOnes()
    {
        SliceStore slice;
        slice.provider().answerText(FakeAIProvider::Operation::Complete,
                                    u"[{\"name\": \"Retail\", \"projects\": [\"P1\"]}]"_qs);
        slice.fixture().await(slice.callouts().areaSuggester().suggestAreas());
        // Prepared only after the first run has used up its good answer, so the first call
        // succeeds and the second one fails.
        slice.provider().fail(FakeAIProvider::Operation::Complete,
                              std::make_exception_ptr(std::runtime_error("the service is down")));
        slice.fixture().await(slice.callouts().areaSuggester().suggestAreas());
        QCOMPARE(slice.store().state().statusLine(), u"Suggest areas: the service is down"_qs);
        QCOMPARE(slice.callouts().areaSuggester().areaSuggestions().size(), size_t(1));
        // The running flag has to be cleared on the failing path too, not just after an answer.
        QVERIFY(!slice.callouts().areaSuggester().areaSuggesting());
    }

    // The phone's facts carry a project's README excerpt once a worker has read it; the facts
    // asked for meanwhile go without it, and the GUI thread never waits for the file.
    void readmeExcerptsArriveFromAWorker()
    {
        SliceStore slice;
        const QString folder = QDir(slice.fixture().root()).filePath(u"atlas"_qs);
        QVERIFY(QDir().mkpath(folder));
        test::writeFile(QDir(folder).filePath(u"README.md"_qs), "# Atlas\nMaps for walkers.");
        // Replaces Shop and Kasse, whose paths are made up, by a project whose folder and README
        // exist.
        slice.store().setCachedFolders({sliceProject(u"Atlas"_qs, folder)});
        // Created before the first projectInfo call, which sets off the reading; a later spy could
        // miss the signal.
        QSignalSpy read(&slice.callouts(), &CalloutStore::readmesRead);
        QVERIFY(!slice.callouts().facts().projectInfo({folder}).value(folder).contains(u"readme"_qs));
        QVERIFY(read.wait(5000));
        // Asking a second time would start another read if the folder were looked at afresh, which
        // the wait below rules out.
        QCOMPARE(slice.callouts().facts().projectInfo({folder}).value(folder).value(u"readme"_qs).toString(),
                 u"# Atlas\nMaps for walkers."_qs);
        // Within ten minutes the folder is not looked at again: nothing more arrives.
        QVERIFY(!read.wait(300));
        QCOMPARE(read.size(), 1);
    }
};

TAVRIN_TEST(RoutingSliceTest)

#include "RoutingSliceTest.moc"
