/*
 * Runs remote orders against a real store with two projects, from the spoken words to the decision
 * in the project's record. An order is first stored as a callout, then becomes a card with the
 * same id; a yes carries it out and an undo takes it back. Sessions and servers are played by
 * replaceable functions, and time comes from a clock the test holds. The bridge tests take the
 * same path through named actions and read the outcome from keys and messages. The setup has to
 * come in order, since the order store is built on the callout store.
 */
#include "Tavrin/Phone/RemoteOrderStore.h"
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Phone/PhoneBridge.h"
#include "Tavrin/Phone/RemoteOrderFiles.h"
#include "Tavrin/ReadModel/CalloutDraft.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Records/PortfolioDecision.h"
#include "common/EnumText.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/HandedCallouts.h"
#include "tests/support/store/StoreFixture.h"

#include <QProcess>
#include <QtTest>

using namespace tavrin;

namespace {

using State = RemoteOrderCard::State;

// A store with two projects, "kiosk" and "notes", the callout database and the card slice; the
// clock is the test's.
struct OrderDesk {
    // Outlives the store, which reads it.
    QDateTime clock = QDateTime::fromString(QStringLiteral("2026-05-02T12:00:00Z"), Qt::ISODate);
    test::StoreFixture fixture;
    // Both pointers refer to slices owned by the fixture's store; they are valid only as long as
    // the fixture.
    CalloutStore* callouts = nullptr;
    RemoteOrderStore* orders = nullptr;
    QString folder;

    // The callouts come first, with door and database, because the order store takes a reference
    // to them. The clock functions capture this, so a desk must stay where it was built and not be
    // copied or moved.
    OrderDesk()
    {
        callouts = &fixture.store().attachOnce<CalloutStore>();
        fixture.store().attachOnce<CalloutDoor>().open(callouts);
        callouts->installCallouts(
            std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db"))),
            [this] { return clock; });
        folder = fixture.repositories(QStringLiteral("projects"), {QStringLiteral("kiosk"), QStringLiteral("notes")});
        fixture.watch(folder);
        orders = &fixture.store().attach<RemoteOrderStore>(*callouts, fixture.root() + QStringLiteral("/cards.json"));
        fixture.store().setClock([this] { return clock; });
        orders->setMacName(QStringLiteral("desk"));
    }

    QString path(const QString& name) const { return folder + u'/' + name; }

    // The callout that carries the order, stored first as the exchange stores it.
    QUuid said(const QString& text, qint64 secondsAgo = 0)
    {
        CalloutDraft draft;
        draft.text = text;
        draft.source = QStringLiteral("watch");
        draft.capturedAt = clock.addSecs(-secondsAgo);
        std::optional<Find> callout = callouts->routing().prepareZuruf(draft);
        callout->title = text;
        callout->status = Find::Status::Reviewed;
        bool stored = false;
        // The lambda captures nothing and gets what it needs as arguments: a coroutine's
        // parameters live in its frame, while captures would be gone with the temporary lambda at
        // the first suspension. The result comes back through the pointer, which stays valid
        // because await holds this function until the coroutine is done.
        fixture.await([](CalloutStore* c, Find f, bool* out) -> QCoro::Task<> {
            *out = co_await c->capture().storeZurufNow(f, false);
        }(callouts, *callout, &stored));
        // QVERIFY returns without a value on failure, which does not compile in a function that
        // returns an id. Inside the void lambda it can record the failure.
        [&] { QVERIFY(stored); }();
        // The card is started under the callout's id, so the id returned here serves for answering
        // the card too.
        fixture.await(orders->startRemoteOrder(callout->id, text, draft.source, draft.capturedAt, clock));
        return callout->id;
    }

    // Sends what a tapped answer would send and tells whether the store dealt with it. The action
    // "answer" comes with the text of an option, "undo" with no text.
    bool answer(const QUuid& id, const QString& action, const std::optional<QString>& text)
    {
        bool dealt = false;
        ZurufRequest request{id, action, text, {}, {}, {}, {}};
        fixture.await([](RemoteOrderStore* o, ZurufRequest r, QDateTime now, bool* out) -> QCoro::Task<> {
            *out = co_await o->answerRemoteCard(r, now);
        }(orders, request, clock, &dealt));
        return dealt;
    }

    // The newest card is the last one. Call it only after an order has made a card, since back()
    // on an empty list is undefined.
    const RemoteOrderCard& last() const { return orders->remoteCards().back(); }

    // Reads the project's record instead of trusting the card, so a test sees what was really
    // written. No record and a record without a decision both give an empty result.
    std::optional<PortfolioDecision> decision(const QString& name) const
    {
        const std::optional<WibbeltData> record = test::StoreFixture::record(path(name));
        return record ? record->decision : std::nullopt;
    }

    // The callout as stored now; the changes a card queues are written on the callouts' worker.
    Find callout(const QUuid& id) { return callouts->actions().findStore()->lookup(id).find.value_or(Find{}); }
};

} // namespace

// Each test builds its own OrderDesk, so cards, records and files do not carry over from one to
// the next.
class RemoteOrderStoreTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // An order that changes nothing is answered at once, also while remote orders are off.
    void aReadOnlyOrderIsAnsweredAtOnce()
    {
        OrderDesk o;
        o.fixture.store().changeConfig([](WibbeltConfig& config) { config.remoteOrdersEnabled = false; });
        o.said(QStringLiteral("what is running"));
        QCOMPARE(o.last().state, State::done);
        // "desk" is the name set in the desk's constructor.
        QCOMPARE(o.last().result, QStringLiteral("Nothing is running on desk right now."));
        QCOMPARE(o.last().doneAt, o.clock);
        // With the same setting, an order that would change something is rejected at once, before
        // any question is put.
        o.said(QStringLiteral("park kiosk"));
        QCOMPARE(o.last().state, State::rejected);
    }

    // A pause order names the project's sessions and hands a pause to the agents on the yes; a
    // server order lists what runs and stops it on the yes. Without sessions or servers, no card waits.
    void pauseAndServerOrdersWaitForTheYes()
    {
        OrderDesk o;
        o.orders->setPausePath(o.fixture.root() + QStringLiteral("/pauses.json"));
        const QString kiosk = o.path(QStringLiteral("kiosk"));
        // Shared between the two functions below and the test, which all look at the same flag
        // after the functions have moved into the store. It is atomic so that they may run on
        // different threads.
        auto serving = std::make_shared<std::atomic<bool>>(true);
        DoormanPeers peers;
        peers.sampleSessions = [kiosk](const std::vector<SessionWatch::Project>&, const QDateTime&, const QString&,
                                       std::stop_token) {
            // Two sessions of the same tool in one folder; the card sums them up as "2 Claude
            // sessions".
            return std::vector<SessionWatch::Session>{{QStringLiteral("Claude"), kiosk, QStringLiteral("kiosk")},
                                                      {QStringLiteral("Claude"), kiosk, QStringLiteral("kiosk")}};
        };
        peers.snapshot = [kiosk, serving](const std::vector<SessionWatch::Project>&, const QDateTime&,
                                          std::stop_token) {
            Abraeumer::Snapshot running;
            if (*serving)
                running.servers.push_back({42, QStringLiteral("vite"), {5173}, kiosk, QStringLiteral("kiosk")});
            return running;
        };
        // Clearing the flag makes the next snapshot come back without the server, which is how the
        // order can report that nothing is running anymore.
        peers.stopServer = [serving](const Abraeumer::Server&) {
            *serving = false;
            return Abraeumer::ServerStop::ended;
        };

        // Sent before the DoormanStore is attached, so no sessions are known. The order fails at
        // once, without a question and without a pause file.
        o.said(QStringLiteral("pause notes"));
        QCOMPARE(o.last().state, State::failed);
        QCOMPARE(o.last().result, QStringLiteral("No Claude or Codex session is running in notes right now."));
        QVERIFY(!QFile::exists(o.fixture.root() + QStringLiteral("/pauses.json")));

        o.fixture.store().attach<DoormanStore>(std::move(peers));
        const QUuid pause = o.said(QStringLiteral("pause kiosk"));
        QCOMPARE(o.last().state, State::pending);
        QVERIFY(o.last().details.join(u'|').contains(QStringLiteral("2 Claude sessions")));
        // The first option is the yes. value(0) gives an empty string if there are no options, so
        // the test fails at the check instead of on an index out of range.
        QVERIFY(o.answer(pause, QStringLiteral("answer"), o.last().options().value(0)));
        QCOMPARE(o.last().result, QStringLiteral("The sessions in kiosk save at their next step and pause."));
        // The yes left exactly one pause that is running at the desk's time.
        QCOMPARE(RemoteOrderFiles::activePauseIDs(o.fixture.root() + QStringLiteral("/pauses.json"), o.clock).size(),
                 1);

        const QUuid server = o.said(QStringLiteral("stop servers kiosk"));
        QCOMPARE(o.last().state, State::pending);
        QVERIFY(o.last().details.join(u'|').contains(QStringLiteral("vite :5173")));
        QVERIFY(o.answer(server, QStringLiteral("answer"), o.last().options().value(0)));
        QCOMPARE(o.last().state, State::done);
        QCOMPARE(o.last().result, QStringLiteral("Nothing is running in kiosk anymore."));
        QVERIFY(!*serving);
        // Neither the pause nor the stopped server has written a verdict for the project.
        QVERIFY(!o.decision(QStringLiteral("kiosk")));
    }

    // A yes carries the order out; an undo writes the decision from before back.
    void parkIsConfirmedCarriedOutAndUndone()
    {
        OrderDesk o;
        const QUuid id = o.said(QStringLiteral("park kiosk"));
        QCOMPARE(o.last().state, State::pending);
        // The spoken name has already been matched to its folder while the card is waiting.
        QCOMPARE(o.last().path, o.path(QStringLiteral("kiosk")));
        // Until the yes arrives the record stays untouched.
        QVERIFY(!o.decision(QStringLiteral("kiosk")));

        QVERIFY(o.answer(id, QStringLiteral("answer"), QStringLiteral("Yes, park")));
        QCOMPARE(o.last().state, State::done);
        QCOMPARE(o.decision(QStringLiteral("kiosk"))->verdict, PortfolioDecision::Verdict::Park);

        QVERIFY(o.answer(id, QStringLiteral("undo"), std::nullopt));
        QCOMPARE(o.last().state, State::undone);
        QCOMPARE(o.last().result, QStringLiteral("Undone: kiosk is without a verdict again."));
        QVERIFY(!o.decision(QStringLiteral("kiosk")));
        // The ledger keeps its entry for the project but with an empty decision: the undo is
        // recorded, not erased. The entry is checked first, as the last line reads through the
        // iterator.
        const DecisionLedger ledger = o.fixture.ledger().snapshot();
        const auto entry = ledger.entries.find(o.path(QStringLiteral("kiosk")));
        QVERIFY(entry != ledger.entries.end());
        QVERIFY(!entry->second.decision);
    }
    // The bridge's spoken order goes to whatever the callouts' door is open on: stored
    // at once as reviewed, titled by its words, not enriched, and carried by the card.
    void theBridgesOrderIsHandedThroughTheCalloutDoor()
    {
        // Declared before the desk and so destroyed after it, because the store is given its
        // address below.
        test::HandedCallouts handed;
        OrderDesk o;
        ProjectReadModel::forOwners(o.fixture.store()).provide<CalloutInbox>(&handed);
        o.fixture.store().attachOnce<CalloutDoor>().open(&handed);
        const BridgeAction::Parameters order{{QStringLiteral("text"), QStringLiteral("park kiosk")},
                                             {QStringLiteral("source"), QStringLiteral("phone")}};
        ActionResult made;
        o.fixture.await([](BridgeAction action, BridgeAction::Parameters p, ActionResult* out) -> QCoro::Task<> {
            *out = co_await action.run(p);
        }(phoneBridge.actions(o.fixture.store()).at(QStringLiteral("remoteOrder")), order, &made));
        // Put back before the first check, since a failing QVERIFY leaves the test at once and
        // would skip it.
        ProjectReadModel::forOwners(o.fixture.store()).provide<CalloutInbox>(o.callouts);
        o.fixture.store().slice<CalloutDoor>().open(o.callouts);
        QVERIFY2(made.success, qPrintable(made.message));
        QCOMPARE(handed.stored.size(), size_t(1));
        const Find& stored = handed.stored.front();
        QCOMPARE(stored.title, std::optional(QStringLiteral("park kiosk")));
        QCOMPARE(stored.status, Find::Status::Reviewed);
        QCOMPARE(stored.source, QStringLiteral("phone"));
        // Stored once, with no enrichment asked for, and the card runs under the id of that stored
        // callout.
        QCOMPARE(handed.enrichments, 0);
        QCOMPARE(o.last().id, stored.id);
        QCOMPARE(o.last().source, QStringLiteral("phone"));
        // The desk's own callout store has received nothing, so the order went through the door
        // alone.
        QVERIFY(o.callouts->finds().empty());
    }

    void theBridgeHandsInAndAnswersAnOrder()
    {
        OrderDesk o;
        // The actions answer at the wall clock's time.
        o.fixture.store().setClock([] { return QDateTime::currentDateTimeUtc(); });
        const std::map<QString, BridgeAction> actions = phoneBridge.actions(o.fixture.store());
        BridgeFeature::Snapshot before;
        // Without cards the count is written as "0", while the key for the last card's state is
        // absent, not empty.
        phoneBridge.writeKeys(before, o.fixture.store(), o.clock);
        QCOMPARE(before.value(QStringLiteral("remote.count")), QStringLiteral("0"));
        QVERIFY(!before.contains(QStringLiteral("remote.last.state")));

        // Runs an action by name and waits for its result. Action and parameters are passed by
        // value, so the coroutine has its own copies while it is suspended.
        auto run = [&](const QString& name, BridgeAction::Parameters parameters) {
            ActionResult result;
            o.fixture.await([](BridgeAction action, BridgeAction::Parameters p, ActionResult* out) -> QCoro::Task<> {
                *out = co_await action.run(p);
            }(actions.at(name), parameters, &result));
            return result;
        };
        // Neither of these two calls leaves a card behind: the count read further down is 1, from
        // the park order alone.
        QCOMPARE(run(QStringLiteral("remoteAnswer"), {}).message, QStringLiteral("no card"));
        QCOMPARE(run(QStringLiteral("remoteOrder"), {{QStringLiteral("text"), QStringLiteral("hello there")}}).message,
                 QStringLiteral("no order verb in text"));
        const ActionResult made = run(QStringLiteral("remoteOrder"),
                                      {{QStringLiteral("text"), QStringLiteral("park kiosk")}});
        QVERIFY(made.success);
        // The message joins state, question and options; the options are separated by "|".
        QCOMPARE(made.message, QStringLiteral("pending · Park kiosk? · Yes, park|No"));
        // No source was given, so the bridge enters "watch".
        QCOMPARE(o.last().source, QStringLiteral("watch"));
        BridgeFeature::Snapshot open;
        phoneBridge.writeKeys(open, o.fixture.store(), o.clock);
        QCOMPARE(open.value(QStringLiteral("remote.count")), QStringLiteral("1"));
        QCOMPARE(open.value(QStringLiteral("remote.last.options")), QStringLiteral("Yes, park|No"));
        // An open card has no result yet, which the key shows as "-".
        QCOMPARE(open.value(QStringLiteral("remote.last.result")), QStringLiteral("-"));

        // No id is passed; the answer reaches the card just made.
        const ActionResult done = run(QStringLiteral("remoteAnswer"),
                                      {{QStringLiteral("choice"), QStringLiteral("Yes, park")}});
        // Once the order is carried out, the third part of the message is the result instead of
        // the options.
        QCOMPARE(done.message, QStringLiteral("done · Park kiosk? · kiosk is parked."));
        QCOMPARE(o.decision(QStringLiteral("kiosk"))->verdict, PortfolioDecision::Verdict::Park);
        BridgeFeature::Snapshot after;
        phoneBridge.writeKeys(after, o.fixture.store(), o.clock);
        QCOMPARE(after.value(QStringLiteral("remote.last.state")), QStringLiteral("done"));
        QCOMPARE(after.value(QStringLiteral("remote.last.result")), QStringLiteral("kiosk is parked."));

        // The undo needs no parameters either. It finds the finished card and brings back the
        // state without a verdict.
        QCOMPARE(run(QStringLiteral("remoteUndo"), {}).message,
                 QStringLiteral("undone · Park kiosk? · Undone: kiosk is without a verdict again."));
        QVERIFY(!o.decision(QStringLiteral("kiosk")));
    }
};

TAVRIN_TEST(RemoteOrderStoreTest)
#include "RemoteOrderStoreTest.moc"
