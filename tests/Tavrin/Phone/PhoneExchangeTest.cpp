/*
 * Runs the exchange between a phone and one or two computers against a local WebDAV server, mostly
 * one pass at a time. `FakePhone` writes and reads records directly on the server, while each
 * `Computer` has its own store, files and clock, so the server is the one thing they share. A
 * typical test captures a record, lets a computer pass, and compares what that computer holds with
 * what the record says. Time limits are tested by moving a computer's clock. Two wrappers around
 * the WebDAV store refuse certain writes, which shows what the exchange keeps and tries again.
 */
#include "DavServer.h"
#include "FakePhone.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/WatchVoiceMemos.h"
#include "Tavrin/Chat/ChatMail.h"
#include "Tavrin/Chat/ChatNotes.h"
#include "Tavrin/Phone/PhoneStore.h"
#include "Tavrin/Phone/RecordStoreError.h"
#include "Tavrin/Phone/RemoteOrderStore.h"
#include "Tavrin/Phone/WebDavRecordStore.h"
#include "common/Uuid.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/MailSwitch.h"
#include "tests/support/store/StoreFixture.h"

#include <QStandardPaths>
#include <QtTest>

using namespace tavrin;

namespace {

// Fixed ids, so that a choice resting on them comes out alike in each run. The tests below count
// on the desk being the one to take an item that names no project once both computers have
// published.
const QString deskMac = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001");
const QString laptopMac = QStringLiteral("BBBBBBBB-0000-4000-8000-000000000002");

// One computer: a store of its own with its callout database and its exchange files, on the
// shared server, with a clock the test moves.
struct Computer {
    // `callouts` and `phone` point to objects attached to this fixture's store, and the clock
    // functions capture `this`. A Computer therefore has to stay where it was built.
    test::StoreFixture fixture;
    CalloutStore* callouts = nullptr;
    PhoneStore* phone = nullptr;
    // Begins at the real time and then stands still until a test moves it. The functions handed
    // out read this field at each call, so a change counts from the next look at the time.
    QDateTime clock = QDateTime::currentDateTimeUtc();
    QString hostName;

    Computer(const QUrl& collection, const QString& host, const QString& id)
    {
        // The callout store comes first and gets its database before the phone store is attached,
        // because the phone store is built on a reference to it.
        callouts = &fixture.store().attachOnce<CalloutStore>();
        callouts->installCallouts(
            std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db"))),
            [this] { return clock; });
        fixture.store().setCachedFolders({kiosk()});
        phone = &fixture.store().attach<PhoneStore>(*callouts);
        const QString root = fixture.root();
        // The id has to be in the file before the exchange is installed: a missing file would be
        // filled with a random id, and the tests could no longer foretell which computer takes an
        // item.
        QFile macId(root + QStringLiteral("/mac-id"));
        macId.open(QIODevice::WriteOnly);
        macId.write(id.toUtf8());
        macId.close();
        hostName = host;
        install(std::make_shared<WebDavRecordStore>(collection, QString(), QString()));
    }

    // The exchange on `records` with the files this computer keeps: also what a restart reads.
    void install(std::shared_ptr<RecordStore> records)
    {
        const QString root = fixture.root();
        // The paths go by position: token, deferred callouts, computer id, media folder, pending
        // deletions. A second call names the same files, which is how it picks up what the first
        // exchange left there.
        phone->install(
            std::move(records),
            {root + QStringLiteral("/zuruf-token.data"), root + QStringLiteral("/zuruf-deferred.json"),
             root + QStringLiteral("/mac-id"), root + QStringLiteral("/media"),
             root + QStringLiteral("/zuruf-deletes.json")},
            [this] { return clock; }, hostName);
    }

    // An entry for the folder cache with no folder behind it on disk. Each call makes a new id, so
    // a test can take one as the base for another project.
    static FolderCache kiosk()
    {
        FolderCache project;
        project.id = QUuid::createUuid();
        project.displayName = QStringLiteral("Kiosk");
        project.path = QStringLiteral("/p/kiosk");
        return project;
    }

    // Runs one exchange pass to its end. The guard limits the real time spent waiting and has
    // nothing to do with `clock`, which a pass leaves as it is.
    void pass(std::chrono::milliseconds guard = std::chrono::seconds(20))
    {
        fixture.await(phone->syncZurufCloud(), int(guard.count()));
    }

    // Gives a copy of the callout as it is now, or nothing if this computer does not hold it. The
    // copy does not follow later changes, so tests call this again after each step.
    std::optional<Find> holds(const QUuid& id) const
    {
        for (const Find& find : callouts->finds()) {
            if (find.id == id)
                return find;
        }
        return std::nullopt;
    }
};

// The WebDAV store on a server that refuses every deletion for now.
class RefusingRemovals final : public RecordStore {
public:
    explicit RefusingRemovals(const QUrl& collection) : m_store(collection, QString(), QString()) {}
    QHash<QString, QByteArray> versions(std::stop_token stop) override { return m_store.versions(stop); }
    StoredRecord fetch(const QString& name, std::stop_token stop) override { return m_store.fetch(name, stop); }
    void save(const StoredRecord& record, SaveCondition condition, std::stop_token stop) override
    {
        m_store.save(record, condition, stop);
    }
    void remove(const QString&, const QByteArray&, std::stop_token) override
    {
        // Refused with the code for trying again later, so the exchange should keep the deletion
        // and not give it up. The other calls go through, which lets a pass get as far as the
        // deletion.
        throw RecordStoreError(RecordStoreError::Code::retryLater, QStringLiteral("not now"));
    }
    QByteArray fetchAsset(const QString& file, std::stop_token stop) override { return m_store.fetchAsset(file, stop); }
    void ensureZone(std::stop_token stop) override { m_store.ensureZone(stop); }

private:
    WebDavRecordStore m_store;
};

// The WebDAV store on a server that refuses to save answers while `refuseAnswers` is set.
class RefusingAnswers final : public RecordStore {
public:
    explicit RefusingAnswers(const QUrl& collection) : m_store(collection, QString(), QString()) {}
    // Public so that a test can lift the refusal between two passes while the exchange goes on
    // using the same store.
    bool refuseAnswers = true;
    QHash<QString, QByteArray> versions(std::stop_token stop) override { return m_store.versions(stop); }
    StoredRecord fetch(const QString& name, std::stop_token stop) override { return m_store.fetch(name, stop); }
    void save(const StoredRecord& record, SaveCondition condition, std::stop_token stop) override
    {
        // Looks for the answer field and lets other saves through. The claim on a question still
        // reaches the server, and just the step after it fails.
        if (refuseAnswers && record.has(QStringLiteral("answer")))
            throw RecordStoreError(RecordStoreError::Code::retryLater, QStringLiteral("not now"));
        m_store.save(record, condition, stop);
    }
    void remove(const QString& name, const QByteArray& etag, std::stop_token stop) override
    {
        m_store.remove(name, etag, stop);
    }
    QByteArray fetchAsset(const QString& file, std::stop_token stop) override { return m_store.fetchAsset(file, stop); }
    void ensureZone(std::stop_token stop) override { m_store.ensureZone(stop); }

private:
    WebDavRecordStore m_store;
};

// A chat record differs from a spoken callout by its type, and its request field holds the earlier
// turns as JSON text. There is one such turn here, which later checks rely on.
QJsonObject chat(const QString& question)
{
    return {{QStringLiteral("text"), question},
            {QStringLiteral("type"), QStringLiteral("chat")},
            {QStringLiteral("source"), QStringLiteral("iphone")},
            {QStringLiteral("request"), QStringLiteral(R"({"history":[{"q":"Hello?","a":"Hello from the desk."}]})")}};
}

using WaitingMail = std::optional<std::vector<ChatMailHeader>>;

// Takes its argument by value: a coroutine keeps its own copy in its frame, so the task stays
// valid after the caller's temporary is gone.
QCoro::Task<WaitingMail> mailHandedOver(WaitingMail waiting)
{
    co_return waiting;
}

QJsonObject spoken(const QString& text)
{
    return {{QStringLiteral("text"), text}, {QStringLiteral("source"), QStringLiteral("watch")}};
}

} // namespace

class PhoneExchangeTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DavServer> m_server;
    // Talks to the server directly and not through a computer's store, so it shows what a real
    // reader of the record would get.
    std::unique_ptr<test::FakePhone> m_phone;

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<test::DavServer>();
        QVERIFY2(m_server->error().isEmpty(), qPrintable(m_server->error()));
        m_phone = std::make_unique<test::FakePhone>(m_server->collection());
    }

    void cleanup() { m_server.reset(); }

    void exactlyOneOfTwoComputersTakesACallout()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        Computer laptop(m_server->collection(), QStringLiteral("laptop"), laptopMac);
        // Both have published once: each sees the other as live.
        desk.pass();
        laptop.pass();
        const QUuid id = m_phone->capture(spoken(QStringLiteral("A dark mode for the shop window")));

        // The laptop passes first on purpose. Being first does not win it the item: it sees that
        // the desk is due to take it and puts it on its deferred list.
        laptop.pass();
        desk.pass();

        QVERIFY(!laptop.holds(id));
        QVERIFY(laptop.phone->zurufCloudDeferred().contains(id));
        const std::optional<Find> taken = desk.holds(id);
        QVERIFY(taken);
        QCOMPARE(taken->source, QStringLiteral("watch"));
        const QJsonObject record = *m_phone->fields(id);
        QCOMPARE(record.value(QStringLiteral("status")).toString(), QStringLiteral("aufgenommen"));
        QCOMPARE(record.value(QStringLiteral("text")).toString(), QStringLiteral("A dark mode for the shop window"));

        // Three minutes on, the laptop looks again, finds it taken and lets it go.
        laptop.clock = laptop.clock.addSecs(181);
        laptop.pass();
        QVERIFY(!laptop.phone->zurufCloudDeferred().contains(id));
        QVERIFY(!laptop.holds(id));
        QVERIFY(desk.holds(id));
    }

    void anItemLeftToAnotherIsTakenBackAfterThreeMinutes()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        Computer laptop(m_server->collection(), QStringLiteral("laptop"), laptopMac);
        desk.pass();
        laptop.pass();
        const QUuid id = m_phone->capture(spoken(QStringLiteral("Call the printer people")));
        // The desk, which should take it, does not run now.
        laptop.pass();
        QVERIFY(laptop.phone->zurufCloudDeferred().contains(id));
        // The limit is strict. At exactly 180 s the item is still left to the desk, and one
        // millisecond more lets the laptop take it.
        laptop.clock = laptop.clock.addSecs(180);
        laptop.pass();
        QVERIFY2(!laptop.holds(id), "taken back after exactly 180 s");
        laptop.clock = laptop.clock.addMSecs(1);
        laptop.pass();
        QVERIFY(laptop.holds(id));
        QCOMPARE(m_phone->fields(id)->value(QStringLiteral("status")).toString(), QStringLiteral("aufgenommen"));
        // The desk comes back late and finds the record claimed, so it must not store a second
        // copy, although the item was meant for it.
        desk.pass();
        QVERIFY(!desk.holds(id));
    }

    void twoComputersRacingLeaveOneCopy()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        Computer laptop(m_server->collection(), QStringLiteral("laptop"), laptopMac);
        // Neither has published: each takes every item and the claim decides.
        const QUuid id = m_phone->capture(spoken(QStringLiteral("Both of you want this")));
        // QCoro tasks start running when they are called, so both passes are under way before
        // either is awaited. Awaiting the first right here would let it finish alone and there
        // would be no race.
        QCoro::Task<> deskPass = desk.phone->syncZurufCloud();
        QCoro::Task<> laptopPass = laptop.phone->syncZurufCloud();
        desk.fixture.await(std::move(deskPass));
        laptop.fixture.await(std::move(laptopPass));
        // Adds up two yes-or-no values and does not say who wins, as that depends on timing. The
        // loser must end up without a copy, even if it had stored one before its claim failed.
        QCOMPARE(int(desk.holds(id).has_value()) + int(laptop.holds(id).has_value()), 1);
        QCOMPARE(m_phone->fields(id)->value(QStringLiteral("status")).toString(), QStringLiteral("aufgenommen"));
    }

    void anOrderNeedsAProjectItNames()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        const QUuid order = m_phone->capture(spoken(QStringLiteral("park kiosk")));
        const QUuid thought = m_phone->capture(spoken(QStringLiteral("Stop using Redux in Kiosk")));
        desk.pass();
        const std::optional<Find> card = desk.holds(order);
        QVERIFY(card);
        QCOMPARE(card->title, QStringLiteral("park kiosk"));
        // An order becomes a card: it keeps the spoken words as its title and counts as reviewed
        // at once. The other text names Kiosk too and begins with a command, yet it goes the way
        // of an ordinary callout.
        QCOMPARE(card->status, Find::Status::Reviewed);
        const std::optional<Find> callout = desk.holds(thought);
        QVERIFY(callout);
        QVERIFY(callout->status != Find::Status::Reviewed);
        QVERIFY(callout->title != QStringLiteral("Stop using Redux in Kiosk"));
    }

    // The phone's yes carries the order out and its undo takes it back, each in the next pass;
    // the card's state reaches the phone as the callout's answer.
    void aSpokenOrderIsConfirmedCarriedOutAndUndoneFromThePhone()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        // This test needs a real repository, because the verdict is read back from the project's
        // record. The cached Kiosk entry alone has nothing on disk.
        const QString kiosk = desk.fixture.repositories(QStringLiteral("projects"), {QStringLiteral("kiosk")})
            + QStringLiteral("/kiosk");
        desk.fixture.watch(desk.fixture.root() + QStringLiteral("/projects"));
        RemoteOrderStore& orders = desk.fixture.store().attach<RemoteOrderStore>(
            *desk.callouts, desk.fixture.root() + QStringLiteral("/cards.json"));
        orders.setMacName(QStringLiteral("desk"));
        // `back()` must not be called on an empty list, so the first use comes after the wait for
        // a card. Cards are made after the pass has ended, hence the waiting.
        const auto last = [&orders] { return orders.remoteCards().back(); };

        const QUuid id = m_phone->capture(spoken(QStringLiteral("park kiosk")));
        desk.pass();
        QTRY_VERIFY_WITH_TIMEOUT(!orders.remoteCards().empty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(last().state, RemoteOrderCard::State::pending, 20000);
        QCOMPARE(last().id, id);

        // The choice repeats the label of the card's button. The request is a field of the same
        // record the order came in, which ties the answer to its card without a further id.
        m_phone->setField(id, QStringLiteral("request"), QStringLiteral(R"({"action":"answer","choice":"Yes, park"})"));
        desk.pass();
        QCOMPARE(last().state, RemoteOrderCard::State::done);
        QCOMPARE(test::StoreFixture::record(kiosk)->decision->verdict, PortfolioDecision::Verdict::Park);
        QTRY_COMPARE_WITH_TIMEOUT(desk.holds(id)->answer, QStringLiteral("kiosk is parked."), 20000);
        // The answer may reach the callout after the pass that carried out the order has finished,
        // so it takes another pass to bring it to the server.
        desk.pass();
        QCOMPARE(m_phone->fields(id)->value(QStringLiteral("answer")).toString(), QStringLiteral("kiosk is parked."));
        // The request has to be gone once it is carried out; left standing, it would be read again
        // in the next pass.
        QVERIFY(!m_phone->fields(id)->contains(QStringLiteral("request")));

        m_phone->setField(id, QStringLiteral("request"), QStringLiteral(R"({"action":"undo"})"));
        desk.pass();
        QCOMPARE(last().state, RemoteOrderCard::State::undone);
        // Undoing removes the decision altogether. The project had none before, so no other
        // verdict takes its place.
        QVERIFY(!test::StoreFixture::record(kiosk)->decision);
    }

    // A request from the phone changes the callout held here and is cleared from its record; the
    // computer that does not hold the callout leaves the request standing.
    void aPhoneRequestIsAppliedByTheComputerHoldingTheCallout()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        const QUuid id = m_phone->capture(spoken(QStringLiteral("buy a new kettle")));
        desk.pass();
        QVERIFY(desk.holds(id));
        // The laptop is set up after the desk has taken the callout, so it meets a record that is
        // already claimed and has no copy of its own.
        Computer laptop(m_server->collection(), QStringLiteral("laptop"), laptopMac);
        laptop.pass();
        QVERIFY(!laptop.holds(id));

        m_phone->setField(id, QStringLiteral("request"),
                          QStringLiteral(R"({"action":"done","title":"Kettle bought"})"));
        // The laptop goes first and must not clear the request. If it did, the desk would never
        // see it and the change would be lost.
        laptop.pass();
        QVERIFY(m_phone->fields(id)->contains(QStringLiteral("request")));
        desk.pass();
        QVERIFY(!m_phone->fields(id)->contains(QStringLiteral("request")));
        QTRY_COMPARE_WITH_TIMEOUT(desk.holds(id)->status, Find::Status::Used, 20000);
        QCOMPARE(desk.holds(id)->title, QStringLiteral("Kettle bought"));
        // The pass before applied the request here; this one sends the new title back to the
        // record.
        desk.pass();
        QCOMPARE(m_phone->fields(id)->value(QStringLiteral("title")).toString(), QStringLiteral("Kettle bought"));
    }

    // The question is claimed, answered by the AI from the callouts that fit it and the earlier
    // turns, and the answer goes back to the phone; it is never stored as a callout.
    void aChatQuestionIsAnsweredFromWhatTheComputerKnows()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        const QUuid kettle = m_phone->capture(spoken(QStringLiteral("buy a new kettle")));
        desk.pass();
        QVERIFY(desk.holds(kettle));
        // The AI is set after the kettle has been taken in, so the one call counted below belongs
        // to the question.
        auto ai = std::make_shared<test::FakeAIProvider>();
        // The blanks and the line break around the text are there to show that the answer is
        // trimmed before it is written to the record.
        ai->answerText(test::FakeAIProvider::Operation::Complete, QStringLiteral("  You meant to buy a new kettle.\n"));
        desk.fixture.store().setAIProvider(ai);

        const QUuid question = m_phone->capture(chat(QStringLiteral("What did I say about the kettle?")));
        // One pass is enough: the test runs no other, and the answer still gets to the server by
        // itself. That is why the status is waited for and not read at once.
        desk.pass();
        QTRY_COMPARE_WITH_TIMEOUT(m_phone->fields(question)->value(QStringLiteral("status")).toString(),
                                  QStringLiteral("beantwortet"), 20000);
        const QJsonObject answered = *m_phone->fields(question);
        QCOMPARE(answered.value(QStringLiteral("answer")).toString(), QStringLiteral("You meant to buy a new kettle."));
        QCOMPARE(answered.value(QStringLiteral("assignedTo")).toString(), QStringLiteral("desk"));
        QVERIFY(!answered.contains(QStringLiteral("request")));
        QVERIFY(!desk.holds(question));
        const std::vector<test::FakeAIProvider::Call> calls = ai->calls();
        QCOMPARE(calls.size(), std::size_t(1));
        // The prompt brings together the stored callout, the earlier turn with its speakers named,
        // and last of all the question between its marks.
        QVERIFY(calls[0].input.contains(QStringLiteral("· buy a new kettle")));
        QVERIFY(calls[0].input.contains(QStringLiteral("User: Hello?\nTavrin: Hello from the desk.")));
        QVERIFY(calls[0].input.endsWith(QStringLiteral("<<<QUESTION\nWhat did I say about the kettle?\nQUESTION>>>")));
        // A chat shortens the wait before the next pass from the usual 15 s to 3 s at most, so a
        // follow-up question is picked up soon.
        QVERIFY(desk.phone->nextWait() <= std::chrono::milliseconds(3000));
    }

    // The phone chat knows the vault's notes and the mail that waits for a reply through the
    // hooks mail's registration hands the chat, as the assistant does.
    void aChatQuestionKnowsTheNotesAndTheMailThatWaits()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        WibbeltStore& store = desk.fixture.store();
        store.changeConfig([&desk](WibbeltConfig& config) {
            config.vaultPath = desk.fixture.root() + QStringLiteral("/Merkwarte");
            test::switchMail(config, true);
        });
        const test::MailAnswer mail = test::standInForMail(store);
        QStringList searched;
        // Records what it was asked for, so the test can show that the notes are searched once and
        // with the bare question, without the earlier turns.
        store.attachOnce<ChatNotes>([&searched](const QString&, const QString& said) {
            searched << said;
            return std::vector<ChatSection>{
                {QStringLiteral("Kettle"), QStringLiteral("The shop in Wellmer repairs it.")}};
        });
        int mailReads = 0;
        store.attachOnce<ChatMail>(
            [&mailReads] {
                // Counts the call itself. The lambda is no coroutine and hands back a task made
                // elsewhere, so the mail is fully copied into that task before the lambda returns.
                ++mailReads;
                return mailHandedOver(std::vector<ChatMailHeader>{
                    {QStringLiteral("service@wellmer.example.com"), QStringLiteral("Wellmer Repairs"),
                     QStringLiteral("Your kettle is ready"), QDateTime(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC),
                     QStringLiteral("owner@example.org")}});
            },
            14);
        auto ai = std::make_shared<test::FakeAIProvider>();
        ai->answerText(test::FakeAIProvider::Operation::Complete, QStringLiteral("Wellmer wrote: it is ready."));
        store.setAIProvider(ai);

        const QString asked = QStringLiteral("Did a mail about the kettle come?");
        const QUuid question = m_phone->capture(chat(asked));
        desk.pass();
        QTRY_COMPARE_WITH_TIMEOUT(m_phone->fields(question)->value(QStringLiteral("answer")).toString(),
                                  QStringLiteral("Wellmer wrote: it is ready."), 20000);
        QCOMPARE(searched, QStringList{asked});
        QCOMPARE(mailReads, 1);
        const QString prompt = ai->calls().back().input;
        // The heading takes the name of the vault's folder, the last part of `vaultPath`. The mail
        // line gives day, sender's name, subject and receiving address, with the number of mails
        // in brackets above it.
        QVERIFY(prompt.contains(
            QStringLiteral("## Notes in the Merkwarte that fit\nNote \"Kettle\":\nThe shop in Wellmer repairs it.\n\n"
                           "## Mail that waits for a reply, headers only (1)\n"
                           "- 2026-12-18 · Wellmer Repairs · Your kettle is ready · owner@example.org")));
    }

    // A question naming a project of the other running computer is left to it, which answers it.
    void aChatQuestionGoesToTheComputerWithTheProjectItNames()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        Computer laptop(m_server->collection(), QStringLiteral("laptop"), laptopMac);
        // Built from the Kiosk entry and then renamed. It replaces the laptop's list, so Atlas is
        // known to the laptop alone and Kiosk to the desk alone.
        FolderCache atlas = Computer::kiosk();
        atlas.displayName = QStringLiteral("Atlas");
        atlas.path = QStringLiteral("/p/atlas");
        laptop.fixture.store().setCachedFolders({atlas});
        for (Computer* computer : {&desk, &laptop})
            computer->phone->setChatReply(
                [host = computer->hostName](QString, std::vector<ChatTurn>) -> QCoro::Task<QString> {
                    // The host's name is captured by value and put into the reply, so the text on
                    // the server tells which computer answered.
                    co_return QStringLiteral("from ") + host;
                });
        laptop.pass(); // publishes its projects
        const QUuid question = m_phone->capture(chat(QStringLiteral("What is open in Atlas?")));
        desk.pass();
        // The desk has read the laptop's published projects and leaves the question alone. Without
        // the laptop's pass before it, the desk could not know who has Atlas.
        QVERIFY(desk.phone->zurufCloudDeferred().contains(question));
        laptop.pass();
        QTRY_COMPARE_WITH_TIMEOUT(m_phone->fields(question)->value(QStringLiteral("answer")).toString(),
                                  QStringLiteral("from laptop"), 20000);
    }

    // An answer that could not be written stays owed and goes out with a later pass, once.
    void aChatAnswerThatCouldNotBeWrittenIsWrittenLater()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        auto records = std::make_shared<RefusingAnswers>(m_server->collection());
        // Replaces the store the constructor installed; the files stay the same. The desk now
        // works through the wrapper that refuses answers.
        desk.install(records);
        int asked = 0;
        desk.phone->setChatReply([&asked](QString, std::vector<ChatTurn> history) -> QCoro::Task<QString> {
            ++asked;
            co_return QStringLiteral("Answer after ") + QString::number(history.size()) + QStringLiteral(" turn");
        });
        const QUuid question = m_phone->capture(chat(QStringLiteral("Anything new?")));
        desk.pass();
        // The reply is worked out beside the pass. Looking at the owed answers before it has
        // finished could find none.
        QTRY_VERIFY_WITH_TIMEOUT(desk.phone->chatRunning().isEmpty(), 20000);
        QCOMPARE(desk.phone->chatAnswersOwed().value(question), QStringLiteral("Answer after 1 turn"));
        // The claim went through and the answer did not, so the record stays at "aufgenommen". The
        // reply is kept here under the question's id; its text says 1 turn, the one `chat` put in
        // the history.
        QCOMPARE(m_phone->fields(question)->value(QStringLiteral("status")).toString(), QStringLiteral("aufgenommen"));

        records->refuseAnswers = false;
        desk.pass();
        QVERIFY(desk.phone->chatAnswersOwed().isEmpty());
        QCOMPARE(m_phone->fields(question)->value(QStringLiteral("answer")).toString(),
                 QStringLiteral("Answer after 1 turn"));
        // One more pass after the answer has gone out. The count stays at 1, so neither the failed
        // write nor this pass made the desk work out the reply again.
        desk.pass();
        QCOMPARE(asked, 1);
    }

    void aRecordingThatCouldNotBeCopiedKeepsTheTokenBack()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        // The record names a file that was never put on the server, so fetching the recording
        // fails.
        const QUuid memo = m_phone->capture(
            {{QStringLiteral("source"), QStringLiteral("watch")},
             {QStringLiteral("audio"), QJsonObject{{QStringLiteral("asset"), QStringLiteral("memo.m4a")}}}});
        desk.pass();
        QVERIFY(!desk.holds(memo));
        QCOMPARE(m_phone->fields(memo)->value(QStringLiteral("status")).toString(), QStringLiteral("neu"));
        // The token marks how far the exchange has read. Saving it now would skip the memo for
        // good; holding it back lets a later pass try the memo again.
        QVERIFY2(!QFile::exists(desk.fixture.root() + QStringLiteral("/zuruf-token.data")),
                 "the token moved past the memo");
        // A memo that can't be fetched must not block what comes after it: the later callout is
        // taken in the next pass.
        const QUuid later = m_phone->capture(spoken(QStringLiteral("after the memo")));
        desk.pass();
        QVERIFY(desk.holds(later));
    }

    // A memo spoken into the watch (espeak-ng, stored as M4A) arrives without text; the pass
    // transcribes it with pocketsphinx, stores the words, claims the record and writes them back.
    void aWatchMemoIsTranscribedStoredAndWrittenBack()
    {
        QTemporaryDir tools;
        const QString wav = tools.filePath(QStringLiteral("memo.wav"));
        const QString m4a = tools.filePath(QStringLiteral("memo.m4a"));
        // Needs espeak-ng and ffmpeg on the search path. Speech made on the spot spares the tests
        // a stored recording.
        test::run(QStandardPaths::findExecutable(QStringLiteral("espeak-ng")),
                  {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"), QStringLiteral("140"),
                   QStringLiteral("-w"), wav,
                   QStringLiteral("remember to call the office about the new project tomorrow morning")});
        test::run(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                  {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                   QStringLiteral("-i"), wav, QStringLiteral("-c:a"), QStringLiteral("aac"), m4a});
        QFile memo(m4a);
        QVERIFY(memo.open(QIODevice::ReadOnly));
        // 201 means that the server made a new file. The upload has to come before the record that
        // names it, or the pass would find no recording.
        QCOMPARE(m_phone->putFile(QStringLiteral("memo.m4a"), memo.readAll()), 201);

        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        const QUuid id = m_phone->capture(
            {{QStringLiteral("source"), QStringLiteral("watch")},
             {QStringLiteral("audio"), QJsonObject{{QStringLiteral("asset"), QStringLiteral("memo.m4a")}}}});
        // The recogniser takes seconds alone and far longer on a busy machine: the pass is given
        // the recogniser's own limit and a margin, so only a pass that truly hangs fails here.
        desk.pass(WatchVoiceMemos::timeout + std::chrono::seconds(30));
        const std::optional<Find> stored = desk.holds(id);
        QVERIFY(stored);
        // The words may be in the text or, if that is not set, in the raw value. Lower case makes
        // the comparison independent of how the recogniser writes them.
        const QString heard = stored->text.value_or(stored->rawValue).toLower();
        qsizetype found = 0;
        for (const QString& word :
             {QStringLiteral("remember"), QStringLiteral("call"), QStringLiteral("office"), QStringLiteral("new"),
              QStringLiteral("project"), QStringLiteral("tomorrow"), QStringLiteral("morning")})
            found += heard.split(QLatin1Char(' ')).contains(word) ? 1 : 0;
        // Four of the seven words are enough, as recognition is not exact. Whole words are
        // compared, so "calls" would not count for "call".
        QVERIFY2(found >= 4, qPrintable(QStringLiteral("heard: ") + heard));
        const QJsonObject record = *m_phone->fields(id);
        QCOMPARE(record.value(QStringLiteral("status")).toString(), QStringLiteral("aufgenommen"));
        QVERIFY(!record.value(QStringLiteral("text")).toString().isEmpty());
        QVERIFY(QFile::exists(desk.fixture.root() + QStringLiteral("/media/") + uuids::toText(id)
                              + QStringLiteral(".m4a")));
    }

    void theStateOfAPhoneCalloutGoesBackOnceItChanges()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        const QUuid id = m_phone->capture(spoken(QStringLiteral("Kiosk: a price list")));
        desk.pass();
        QVERIFY(desk.holds(id));
        bool changed = false;
        // The lambda has a name because a coroutine that is one reads its captures from the lambda
        // object, which must live until `await` returns. The result goes out through `changed`,
        // since the task itself carries no value.
        auto assign = [&]() -> QCoro::Task<> {
            const QString project = QStringLiteral("/p/kiosk");
            changed = co_await desk.callouts->changes().assignCalloutToProject(id, project);
        };
        desk.fixture.await(assign());
        QVERIFY(changed);
        desk.pass();
        // The project was assigned by its path, and the phone gets its display name.
        QCOMPARE(m_phone->fields(id)->value(QStringLiteral("assignedTo")).toString(), QStringLiteral("Kiosk"));
        // The phone changes the record meanwhile; an unchanged callout is not sent again.
        m_phone->setField(id, QStringLiteral("assignedTo"), QStringLiteral("phone's own"));
        desk.pass();
        QCOMPARE(m_phone->fields(id)->value(QStringLiteral("assignedTo")).toString(), QStringLiteral("phone's own"));
        auto archive = [&]() -> QCoro::Task<> { co_await desk.callouts->changes().archiveZuruf(id); };
        desk.fixture.await(archive());
        desk.pass();
        // Archiving is a real change, so the record is sent again and overwrites what the phone
        // had written. An archived callout reports "done" in the place of a project.
        QCOMPARE(m_phone->fields(id)->value(QStringLiteral("assignedTo")).toString(), QStringLiteral("done"));
    }

    void passesFollowEachOtherFasterWhileTheFastWindowIsOpen()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        // Before the first pass there is no wait to report, which is not the same as a wait of
        // zero.
        QCOMPARE(desk.phone->nextWait(), std::nullopt);
        desk.phone->startZurufCloudSync();
        QTRY_COMPARE(desk.phone->passes(), 1);
        QCOMPARE(desk.phone->nextWait(), std::chrono::milliseconds(15000));
        // A second start makes no second loop.
        desk.phone->startZurufCloudSync();
        // Starting twice must leave one loop, or the server would be asked twice as often.
        QCOMPARE(desk.phone->passes(), 1);

        desk.phone->setFastUntil(desk.clock.addSecs(120));
        desk.pass();
        QCOMPARE(desk.phone->nextWait(), std::chrono::milliseconds(3000));
        desk.clock = desk.clock.addSecs(120); // the window ends exactly now
        desk.pass();
        // The end of the window does not belong to it: at exactly 120 s the wait is back at 15 s.
        // Moving the clock stands in for two minutes of real waiting.
        QCOMPARE(desk.phone->nextWait(), std::chrono::milliseconds(15000));
    }

    void aCalloutThePhoneDeletesGoesHereAndThere()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        const QUuid id = m_phone->capture(spoken(QStringLiteral("Drop me later")));
        desk.pass();
        QVERIFY(desk.holds(id));
        m_phone->setField(id, QStringLiteral("request"), QStringLiteral(R"({"action": "delete"})"));
        // One pass removes the callout here and the record on the server. Nothing stays pending,
        // as the server took the deletion at once.
        desk.pass();
        QVERIFY(!desk.holds(id));
        QVERIFY(!m_phone->fields(id));
        QVERIFY(desk.phone->zurufCloudPendingDeletes().isEmpty());
    }

    void aDeletionThatFailedIsKeptAcrossARestart()
    {
        Computer desk(m_server->collection(), QStringLiteral("desk"), deskMac);
        const QUuid id = m_phone->capture(spoken(QStringLiteral("Drop me when you can")));
        desk.pass();
        m_phone->setField(id, QStringLiteral("request"), QStringLiteral(R"({"action": "delete"})"));
        auto refusing = std::make_shared<RefusingRemovals>(m_server->collection());
        desk.install(refusing);
        desk.pass();
        // The callout goes from this computer although the server refused. Its id is kept as
        // pending, so the record still on the server is not forgotten.
        QVERIFY(!desk.holds(id));
        QVERIFY(m_phone->fields(id));
        QCOMPARE(desk.phone->zurufCloudPendingDeletes(), QSet<QUuid>{id});

        // What a restart reads: the files the exchange left, on a server that takes the deletion.
        desk.install(std::make_shared<WebDavRecordStore>(m_server->collection(), QString(), QString()));
        // Checked before a pass runs, so the id can only have come from the file of pending
        // deletions.
        QCOMPARE(desk.phone->zurufCloudPendingDeletes(), QSet<QUuid>{id});
        desk.pass();
        QVERIFY(!m_phone->fields(id));
        QVERIFY(desk.phone->zurufCloudPendingDeletes().isEmpty());
    }

    void anUnreachableServerEndsThePassWithItsError()
    {
        // Held for the whole test, with the port in use by the address below, so that the
        // connection is refused at once and no timeout has to run out.
        const test::RefusedPort refused;
        QVERIFY(refused.port() != 0);
        QUrl gone = m_server->collection();
        gone.setPort(refused.port());
        Computer desk(gone, QStringLiteral("desk"), deskMac);
        // The pass ends normally and does not throw. The failure is kept as a message that can be
        // read afterwards, so a loop of passes can go on once the server is back.
        desk.pass();
        QVERIFY(desk.phone->zurufCloudError());
        QVERIFY(desk.phone->zurufCloudError()->contains(QStringLiteral("could not be reached")));
    }
};

TAVRIN_TEST(PhoneExchangeTest)
#include "PhoneExchangeTest.moc"
