/*
 * Follows a callout from draft to stored record, through the AI's enrichment and, for questions
 * and tasks, on to an answer. Captures return an id while the AI work goes on in the background,
 * so the tests wait on the database or on the status lines that CapturingStore logs. To show that
 * something did not happen, they send a later capture through the same queue of fake answers and
 * then compare the logged lines or the AI calls. Other tests cover the read model, the door for
 * other features, repeated words and a database that refuses an insert.
 */
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/ReadModel/CalloutDraft.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "portfolio-library/SqliteConnection.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QtTest>

using namespace tavrin;
using test::FakeAIProvider;
using test::StoreFixture;

namespace {

// Serves as the store's clock and as the drafts' capture time, so the two agree in these tests.
const QDateTime captureNow(QDate(2026, 3, 10), QTime(12, 0));

// An unset link or photo is nullopt, not an empty string; callers holding strings convert them
// first. The project stays unset, so a test that needs one adds it to the result.
CalloutDraft draftOf(const QString& text, std::optional<QString> link = {}, std::optional<QString> photo = {})
{
    CalloutDraft draft;
    draft.text = text;
    draft.source = u"watch"_qs;
    draft.capturedAt = captureNow;
    draft.link = link;
    draft.photoPath = photo;
    return draft;
}

// A store with its callout database, the callout slice and a fake AI back end.
struct CapturingStore {
    // Declared first: work still running while the fixture settles on its way out writes here.
    QStringList statusLines;
    StoreFixture fixture;
    // Needs the fixture's folder, so it has to be declared after the fixture.
    std::shared_ptr<FindStore> database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(u"finds.db"_qs));
    std::shared_ptr<FakeAIProvider> ai = std::make_shared<FakeAIProvider>();
    CalloutStore* callouts = nullptr;

    CapturingStore()
    {
        fixture.store().attachOnce<CalloutStore>().installCallouts(database, [] { return captureNow; });
        callouts = &fixture.store().attachOnce<CalloutStore>();
        fixture.store().setAIProvider(ai);
        // The handler captures this, so a CapturingStore must stay where it was built and not be
        // copied or moved. Several aspects can arrive in one signal, hence the flag test instead
        // of a comparison.
        QObject::connect(&fixture.store(), &WibbeltStore::changed, &fixture.store(), [this](StoreAspects aspects) {
            if (aspects.testFlag(StoreAspect::Status))
                statusLines << fixture.store().state().statusLine();
        });
    }

    // A later capture that the AI files in the Inbox: once its line shows, whatever the AI was
    // asked before it has been asked (the fake answers in order), so what did not happen by then
    // never will.
    void captureAfterwards()
    {
        // Typed as an idea so that no answering request follows: the helper costs one AI call and
        // adds two status lines. Answers queued earlier must be used up by then, or this capture
        // would receive one of them.
        ai->answerText(FakeAIProvider::Operation::Complete, u"{\"title\": \"Later\", \"type\": \"idee\"}"_qs);
        QVERIFY(callouts->capture().captureZuruf(draftOf(u"a later thought"_qs)));
        // A failing check inside a helper returns from the helper alone; the test that called it
        // records the failure but runs on.
        QTRY_VERIFY(statusLines.contains(u"✨ Later → Inbox"_qs));
    }
};

} // namespace

class CalloutCaptureTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aDraftMakesItsCallout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("photo");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("cleanText");
        // Outer whitespace is trimmed from the words, which become the raw value when there is no
        // link.
        QTest::newRow("words") << u"  call the bank \n"_qs << QString() << QString() << true << u"call the bank"_qs
                               << QString();
        // Blank words with neither link nor photo make no callout at all.
        QTest::newRow("nothing") << u" \n "_qs << QString() << QString() << false << QString() << QString();
        // A photo is enough by itself; the raw value then becomes a fixed word.
        QTest::newRow("photo only") << u""_qs << QString() << u"/tmp/p.jpg"_qs << true << u"Photo"_qs << QString();
        // A link takes the raw value and pushes the words into the text. In the next row the words
        // equal the link, so the text stays empty instead of repeating it.
        QTest::newRow("link with words") << u"read later"_qs << u"https://example.org/a"_qs << QString() << true
                                         << u"https://example.org/a"_qs << u"read later"_qs;
        QTest::newRow("link that is the words") << u"https://example.org/a"_qs << u"https://example.org/a"_qs
                                                << QString() << true << u"https://example.org/a"_qs << QString();
        QTest::newRow("link alone") << QString() << u"https://example.org/a"_qs << QString() << true
                                    << u"https://example.org/a"_qs << QString();
    }
    void aDraftMakesItsCallout()
    {
        QFETCH(QString, text);
        QFETCH(QString, link);
        QFETCH(QString, photo);
        QFETCH(QString, raw);
        QFETCH(QString, cleanText);
        // The data table writes "absent" as an empty string, while the draft expects nullopt.
        const std::optional<Find> made = draftOf(text, link.isEmpty() ? std::nullopt : std::optional(link),
                                                 photo.isEmpty() ? std::nullopt : std::optional(photo))
                                             .callout();
        // Compares with the "made" column. The row without a callout ends just below, before
        // anything is dereferenced.
        QTEST(made.has_value(), "made");
        if (!made)
            return;
        QCOMPARE(made->rawValue, raw);
        // Treats an unset text and an empty one alike, so the table need not tell them apart.
        QCOMPARE(made->text.value_or(QString()), cleanText);
        QCOMPARE(made->source, u"watch"_qs);
        QCOMPARE(made->status, Find::Status::New);
        // The kind must follow from the final raw value, so a draft with both link and words is
        // classed by its link.
        QCOMPARE(made->kind, Find::detectKind(raw));
        QVERIFY(!made->assignedBy);
    }

    void aGivenProjectIsTheUsersChoice()
    {
        CalloutDraft draft = draftOf(u"fix the login"_qs);
        draft.project = u"/p/app"_qs;
        // A project that comes with the draft is marked as assigned by the user; the drafts
        // without one above leave assignedBy unset.
        QCOMPARE(draft.callout()->assignedBy, std::optional(Find::Assignment::Du));
    }

    void aCaptureAnswersAtOnceAndIsStoredAndEnriched()
    {
        StoreFixture fixture;
        auto database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(u"finds.db"_qs));
        fixture.store().attachOnce<CalloutStore>().installCallouts(database, [] { return captureNow; });
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        auto ai = std::make_shared<FakeAIProvider>();
        // The first answer enriches the callout and types it as a task, which triggers the second
        // request. That one is queued under Complete, so this relies on a provider that does not
        // offer web search: an unplaced task would otherwise go to Research.
        ai->answerText(FakeAIProvider::Operation::Complete, u"{\"title\": \"Bank call\", \"type\": \"auftrag\"}"_qs);
        ai->answerText(FakeAIProvider::Operation::Complete, u"Call before noon."_qs);
        fixture.store().setAIProvider(ai);
        const std::optional<QUuid> id = callouts.capture().captureZuruf(draftOf(u"call the bank"_qs));
        QVERIFY(id);
        // The record is tested before its answer because the row may not be there yet. Waiting for
        // the answer, the last step, means title and status are settled when they are read below.
        QTRY_VERIFY(database->lookup(*id).find && database->lookup(*id).find->answer);
        const Find stored = *database->lookup(*id).find;
        QCOMPARE(stored.title, std::optional(u"Bank call"_qs));
        QCOMPARE(stored.status, Find::Status::Reviewed);
        QCOMPARE(stored.answer, std::optional(u"Call before noon."_qs));
        // A blank draft gives no id, so a caller can tell at once that nothing was captured.
        QVERIFY(!callouts.capture().captureZuruf(draftOf(u"   "_qs)));
    }

    // Another feature hands a callout in and reads the lists without the callouts' slice.
    void otherFeaturesCaptureThroughTheDoorAndReadThroughTheReadModel()
    {
        CapturingStore store;
        const CalloutInbox* inbox = ProjectReadModel::find<CalloutInbox>(store.fixture.store());
        QVERIFY(inbox);
        // The application opens the callouts' door, through which another feature hands one in.
        store.fixture.store().attachOnce<CalloutDoor>().open(store.callouts);
        // Requested after open(), which hands the door the slice that will do the work.
        CalloutRequests* requests = CalloutDoor::requests(store.fixture.store());
        QVERIFY(requests);
        QObject reader;
        int changes = 0;
        inbox->list().watchCallouts(&reader, [&changes] { ++changes; });
        // An idea needs no answer, so one scripted reply covers the whole run.
        store.ai->answerText(FakeAIProvider::Operation::Complete, u"{\"title\": \"Bank\", \"type\": \"idee\"}"_qs);
        const std::optional<QUuid> id = requests->capture().captureZuruf(draftOf(u"call the bank"_qs));
        QVERIFY(id);
        // The line appears once enrichment has filed the callout, so the lists are read in their
        // final state.
        QTRY_VERIFY(store.statusLines.contains(u"✨ Bank → Inbox"_qs));
        QVERIFY(changes > 0);
        QCOMPARE(inbox->list().finds().size(), 1U);
        QCOMPARE(inbox->list().finds().front().id, *id);
        // With neither project nor area the callout counts as Inbox and as active at once, hence
        // one entry in each list.
        QCOMPARE(inbox->list().eingangZurufe().size(), 1U);
        QCOMPARE(inbox->list().activeFinds().size(), 1U);
    }

    void theCalloutsLeaveTheReadModelWithTheirSlice()
    {
        StoreFixture fixture;
        // Built directly rather than attached, so that the test owns the slice and can destroy it
        // while the store lives on.
        auto callouts = std::make_unique<CalloutStore>(fixture.store());
        // The cast to the base gives both sides the same pointer type, and the right address even
        // if that base does not sit at the start of the object.
        QCOMPARE(ProjectReadModel::find<CalloutInbox>(fixture.store()),
                 static_cast<const CalloutInbox*>(callouts.get()));
        // Destroying the slice must withdraw its entry, or the read model would keep handing out a
        // dangling pointer.
        callouts.reset();
        QVERIFY(!ProjectReadModel::find<CalloutInbox>(fixture.store()));
    }

    // The line names the callout and where it now lives; a question is answered after it.
    void theEnrichmentReportsTheCalloutAndItsPlace_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        const QString preparing = u"📥 Callout captured — preparing…"_qs;
        // The AI writes the area in lower case while the book holds "Money"; the reported place
        // shows the book's spelling.
        QTest::newRow("idea filed under an area")
            << u"{\"title\": \"Budget\", \"type\": \"idee\", \"area\": \"money\"}"_qs
            << QStringList{preparing, u"✨ Budget → Area Money"_qs};
        // The third line repeats name and place without the sparkle and comes with the answer.
        QTest::newRow("question in the Inbox, then answered")
            << u"{\"title\": \"Bank hours\", \"type\": \"frage\"}"_qs
            << QStringList{preparing, u"✨ Bank hours → Inbox"_qs, u"Bank hours → Inbox"_qs};
    }
    void theEnrichmentReportsTheCalloutAndItsPlace()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        CapturingStore store;
        store.callouts->para().addArea(u"Money"_qs);
        // Three expected lines mark the row that gets an answer; the idea has two.
        const bool answered = lines.size() == 3;
        store.ai->answerText(FakeAIProvider::Operation::Complete, answer);
        // Queued just for the question. Left over in the idea's row, it would be consumed by the
        // later capture in place of that capture's own reply.
        if (answered)
            store.ai->answerText(FakeAIProvider::Operation::Complete, u"Until five."_qs);
        // Drops lines that the setup may have caused, so the comparison starts with the capture.
        store.statusLines.clear();
        const std::optional<QUuid> id = store.callouts->capture().captureZuruf(draftOf(u"call the bank"_qs));
        QVERIFY(id);
        QTRY_COMPARE(store.statusLines, lines);
        store.captureAfterwards();
        // The later capture adds its own preparing line and its filing line: four lines in all for
        // the idea, five for the question. A stray late report from the first callout would break
        // the match.
        const QStringList withLater = lines + QStringList{lines.first(), u"✨ Later → Inbox"_qs};
        QCOMPARE(store.statusLines, withLater);
        // The question costs enrichment, answer and the later enrichment, three calls; the idea
        // skips the answer and comes to two.
        QCOMPARE(store.ai->calls().size(), size_t(answered ? 3 : 2));
        QCOMPARE(store.database->lookup(*id).find->answer.has_value(), answered);
    }

    void theAIKnowsTheProjectsByTheirVocabulary()
    {
        CapturingStore store;
        FolderCache shop;
        shop.id = QUuid::createUuid();
        shop.displayName = u"Web Shop"_qs;
        shop.path = u"/w/web-shop"_qs;
        // Copied for its other fields, then given its own identity. It gets no vocabulary entry,
        // so the prompt must list it by its bare name, without brackets.
        FolderCache quiet = shop;
        quiet.id = QUuid::createUuid();
        quiet.displayName = u"Notes"_qs;
        quiet.path = u"/w/notes"_qs;
        store.fixture.store().setCachedFolders({shop, quiet});
        store.callouts->para().changePara([](ParaBook& book) {
            // Six words go in and five are expected in the prompt, so "sixth" must be cut. "swift"
            // sits in the second list and must not appear among the words in brackets.
            book.vocab.insert(
                u"/w/web-shop"_qs,
                {{u"shop"_qs, u"ws"_qs, u"store"_qs, u"cart"_qs, u"till"_qs, u"sixth"_qs}, {u"swift"_qs}, captureNow});
        });
        store.ai->answerText(FakeAIProvider::Operation::Complete, u"{\"title\": \"Cart\"}"_qs);
        store.callouts->capture().captureZuruf(draftOf(u"the cart is slow"_qs));
        // The capture can return before the AI has been asked, so the test waits for the recorded
        // call before looking at its prompt.
        QTRY_COMPARE(store.ai->calls().size(), size_t(1));
        QVERIFY2(store.ai->calls().front().input.contains(
                     u"\nAll project names: Web Shop (shop, ws, store, cart, till), Notes\n"_qs),
                 qPrintable(store.ai->calls().front().input));
    }

    void aLinkIsReadAgainOnlyForAListedCallout()
    {
        CapturingStore store;
        // prepareZuruf builds the callout without storing it, so the insert and the reload are
        // done by hand and no enrichment has run yet.
        Find find = *store.callouts->routing().prepareZuruf(draftOf(u"look at this"_qs));
        store.database->insert(find);
        store.fixture.await(store.callouts->actions().loadFinds());
        // A fresh id matches no listed callout, so the request must end without touching the
        // provider.
        store.fixture.await(store.callouts->capture().rereadLink(QUuid::createUuid()));
        QVERIFY(store.ai->calls().empty());
        store.ai->answerText(FakeAIProvider::Operation::Complete, u"{\"title\": \"Read again\"}"_qs);
        store.fixture.await(store.callouts->capture().rereadLink(find.id));
        QCOMPARE(store.database->lookup(find.id).find->title, std::optional(u"Read again"_qs));
        QCOMPARE(store.statusLines.last(), u"✨ Read again → Inbox"_qs);
    }

    // Copied once, assigned, then typed again in the Inbox field: one callout, brought back up.
    void typedWordsAlreadyCapturedBringTheirCalloutBackUp()
    {
        CapturingStore store;
        Find copied = *store.callouts->routing().prepareZuruf(draftOf(u"Idea for atlas: a map of the old paths"_qs));
        copied.source = u"clipboard"_qs;
        copied.project = u"/w/notes-site"_qs;
        copied.assignedBy = Find::Assignment::Du;
        // Archived and assigned, so the checks can tell a revived callout from a newly made one.
        copied.status = Find::Status::Archived;
        store.database->insert(copied);
        store.fixture.await(store.callouts->actions().loadFinds());

        // Differs from the stored words in outer whitespace, and below in its source; neither may
        // prevent the match.
        CalloutDraft typed = draftOf(u"  Idea for atlas: a map of the old paths\n"_qs);
        typed.source = u"mac"_qs;
        std::optional<QUuid> holding;
        // The awaited coroutine returns nothing, so the result travels out through a captured
        // reference. The closure is a temporary that lives until this statement ends, so the wait
        // has to finish within it.
        store.fixture.await([&]() -> QCoro::Task<> {
            QCoro::Task<std::optional<QUuid>> storing = store.callouts->capture().storeOrBringBackUp(
                *store.callouts->routing().prepareZuruf(typed));
            holding = co_await storing;
        }());
        QCOMPARE(holding, std::optional(copied.id));
        const std::vector<Find> stored = store.database->all();
        QCOMPARE(stored.size(), size_t(1));
        // Coming back up changes the status from archived to reviewed, while the project chosen
        // earlier is kept.
        QCOMPARE(stored.front().status, Find::Status::Reviewed);
        QCOMPARE(stored.front().project, std::optional(u"/w/notes-site"_qs));
        // Compares the part before the first colon, leaving the rest of the line open.
        QCOMPARE(store.fixture.store().state().statusLine().section(u':', 0, 0),
                 u"📌 Already captured — brought back up"_qs);
        // The words were already captured, so bringing them back must not start another
        // enrichment.
        QVERIFY(store.ai->calls().empty());
    }

    void aRefusedStoreIsReportedAndNotEnriched()
    {
        CapturingStore store;
        store.fixture.await(store.callouts->actions().loadFinds()); // makes the table
        // A second connection to the same file, allowed to open it but not to create it, changes
        // the database behind the store's back.
        const auto other = sqlite::Connection::open(QDir(store.fixture.root()).filePath(u"finds.db"_qs),
                                                    sqlite::Connection::Access::ExistingOnly);
        // The trigger aborts each insert into the table while reading still works, which imitates
        // a write that fails after a normal start.
        QVERIFY(
            other->exec(u"CREATE TRIGGER refuse BEFORE INSERT ON finds BEGIN SELECT RAISE(ABORT, 'full'); END;"_qs));
        // Starts as true so that the false checked below has to come from the coroutine.
        bool stored = true;
        store.fixture.await([&]() -> QCoro::Task<> {
            QCoro::Task<bool> storing = store.callouts->capture().storeZurufNow(
                *store.callouts->routing().prepareZuruf(draftOf(u"lost words"_qs)), true);
            stored = co_await storing;
        }());
        QVERIFY(!stored);
        QVERIFY(store.fixture.store().state().statusLine().startsWith(u"⚠️ Not captured"_qs));
        // The list must stay empty too, or the user would see a callout that the database never
        // took.
        QVERIFY(store.fixture.store().attachOnce<CalloutStore>().finds().empty());
        // Once the database takes callouts again, the next one is the AI's first.
        QVERIFY(other->exec(u"DROP TRIGGER refuse;"_qs));
        store.captureAfterwards();
        // One call in total, and its prompt lacks the lost words: a late enrichment of the refused
        // callout would show up here as an extra or earlier call.
        QCOMPARE(store.ai->calls().size(), size_t(1));
        QVERIFY(!store.ai->calls().front().input.contains(u"lost words"_qs));
        QCOMPARE(store.fixture.store().attachOnce<CalloutStore>().finds().size(), size_t(1));
    }
};

TAVRIN_TEST(CalloutCaptureTest)
#include "CalloutCaptureTest.moc"
