/*
 * Connects the doorman to the automation bridge with a table of actions and a writer of snapshot
 * keys, both handed over in one constant at the end. An action reaches the doorman's slice through
 * the store: the check refreshes the sessions before it runs the look-alike check, while merge and
 * dismiss share one function that first finds the open match. The writer only reads what the slice
 * holds at that moment, so its keys show the last refresh and start no new one.
 */
#include "Tavrin/Doorman/DoormanBridge.h"

#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/SessionWatch.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QPointer>

namespace tavrin::DoormanBridge {

namespace {

using Parameters = BridgeAction::Parameters;

const QString doormanGone = QStringLiteral("the doorman has gone");

// Looks the match up by the newer project's id; the older project of a pair does not find it.
// Returns a copy, so the caller's match does not depend on the list it came from.
std::optional<Doorman::Match> openMatch(const DoormanStore& doorman, const std::optional<QUuid>& project)
{
    if (!project)
        return std::nullopt;
    for (const Doorman::Match& match : doorman.lookAlikes().doormanOpen()) {
        if (match.newId == *project)
            return match;
    }
    return std::nullopt;
}

QCoro::Task<ActionResult> doormanCheck(WibbeltStore* store)
{
    // The slice may go while either await is suspended, so it is held weakly and tested after each
    // one. The store pointer is used only before the first suspension.
    QPointer<DoormanStore> doorman = &store->slice<DoormanStore>();
    QCoro::Task<> sessions = doorman->refreshSessions();
    co_await sessions;
    if (!doorman)
        co_return ActionResult::failed(doormanGone);
    QCoro::Task<> check = doorman->lookAlikes().check(true);
    co_await check;
    if (!doorman)
        co_return ActionResult::failed(doormanGone);
    co_return ActionResult::ok(QString::number(doorman->lookAlikes().doormanOpen().size())
                               + QStringLiteral(" matches"));
}

// Merges or dismisses the open match of the named project, as the doorman's card does.
ActionResult settle(WibbeltStore& store, const QString& name, const Parameters& parameters)
{
    DoormanStore& doorman = store.slice<DoormanStore>();
    // Parameters that name no project and a project without an open match end in the same failure.
    const std::optional<Doorman::Match> match = openMatch(doorman, ActionParameters::projectId(store, parameters));
    if (!match)
        return ActionResult::failed(QStringLiteral("no match for project"));
    if (name == QStringLiteral("doormanMerge"))
        doorman.lookAlikes().doormanMerge(*match); // runs on by itself
    else
        doorman.lookAlikes().doormanDismiss(*match);
    // For a merge this says that it was started, not that it has finished.
    return ActionResult::ok(name);
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    WibbeltStore* reached = &store;
    // The returned action outlives this call, so it captures the store pointer and the name by
    // value. The name is both the key in the table and what settle() branches on, so the two must
    // stay equal.
    auto settling = [reached](const QString& name) {
        return BridgeAction::now(ActionClass::changesData, [reached, name](const Parameters& parameters) {
            return settle(*reached, name, parameters);
        });
    };
    return {
        {QStringLiteral("doormanCheck"), {ActionClass::reads, [reached](Parameters) { return doormanCheck(reached); }}},
        {QStringLiteral("doormanMerge"), settling(QStringLiteral("doormanMerge"))},
        {QStringLiteral("doormanDismiss"), settling(QStringLiteral("doormanDismiss"))},
    };
}

void writeKeys(QMap<QString, QString>& s, const WibbeltStore& store, const QDateTime&)
{
    // Without the slice no key is written at all. With it every key is written, empty where there
    // is no report, match or session.
    const auto* doorman = store.findSlice<DoormanStore>();
    if (!doorman)
        return;
    const DoormanState& state = doorman->state();
    QStringList open;
    QStringList safe;
    if (state.eveningReport) {
        for (const Feierabend::Entry& entry : state.eveningReport->open()) // as the end-of-day list shows it
            open << entry.name + QStringLiteral(": ") + PlatformText::shown(entry.summary());
        for (const Feierabend::Entry& entry : state.eveningReport->safe())
            safe << entry.name;
    }
    s[QStringLiteral("evening.open")] = open.join(QStringLiteral(" | "));
    s[QStringLiteral("evening.safe")] = safe.join(u',');
    s[QStringLiteral("evening.shown")] = SnapshotText::truth(doorman->eveningCardShown());
    QStringList matches;
    for (const Doorman::Match& match : doorman->lookAlikes().doormanOpen())
        matches << match.newName + QStringLiteral("->") + match.otherName;
    s[QStringLiteral("doorman.matches")] = matches.join(u',');
    QStringList groups;
    // Two tools in project A and one in B read "A:x+y,B:x".
    for (const SessionWatch::ProjectGroup& group : SessionWatch::byProject(state.sessions))
        groups << group.name + u':' + group.tools.join(u'+');
    s[QStringLiteral("sessions.projects")] = groups.join(u',');
}

} // namespace

} // namespace tavrin::DoormanBridge

namespace tavrin {

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be private to its own source file.
const BridgeFeature doormanBridge{&DoormanBridge::all, &DoormanBridge::writeKeys};

} // namespace tavrin
