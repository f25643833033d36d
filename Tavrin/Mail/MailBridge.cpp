/*
 * Drives the mail slice through named actions and reports its state as snapshot keys. The table
 * built in `all` maps each action name to a handler that looks up the MailStore at call time and
 * hands it on, mostly as a QPointer to a coroutine. The coroutines check the store, await its work
 * and answer with a count, an id, a file name or a failure text. Apart from "mailSeed", the
 * actions refuse to work until the mail state is seeded, so that one has to run first. `writeKeys`
 * stands beside them and only reads.
 */
#include "Tavrin/Mail/MailBridge.h"

#include "Tavrin/Callouts/VaultSync.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/Mail/MailCheck.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Uuid.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace tavrin::MailBridge {

namespace {

using Parameters = BridgeAction::Parameters;
namespace text = SnapshotText;

const QString noMail = QStringLiteral("mail is not kept here");

// Compares the "id" parameter with the id of each header now held. A missing parameter becomes an
// empty text and so normally finds nothing. The result is a copy, which lets a coroutine go on
// using it after a wait, even if the store has replaced its headers meanwhile.
std::optional<mail::MailKopf> header(const MailStore& mail, const Parameters& parameters)
{
    const QString id = ActionParameters::text(parameters, QStringLiteral("id")).value_or(QString());
    for (const mail::MailKopf& kopf : mail.state().koepfe)
        if (kopf.id() == id)
            return kopf;
    return std::nullopt;
}

QString mailCount(const MailStore& mail)
{
    return QString::number(mail.state().koepfe.size()) + QStringLiteral(" mails");
}

// Ends once the demo's proposals are drawn, which waits for the dismissal file.
QCoro::Task<ActionResult> mailSeed(QPointer<MailStore> mail, WibbeltStore* store)
{
    // The QPointer turns null when the store is destroyed, so a null here means there was no mail
    // slice or it has gone.
    if (!mail)
        co_return ActionResult::failed(noMail);
    MailSettings::Account demo;
    demo.konto = QStringLiteral("demo");
    demo.address = QStringLiteral("owner@example.org");
    demo.name = QStringLiteral("Alex Example");
    demo.aiAllowed = true;
    MailSettings::Account pri1;
    pri1.konto = QStringLiteral("pri1");
    pri1.address = QStringLiteral("alex.example@gmail.com");
    store->changeConfig([&](WibbeltConfig& config) {
        // Starts from the settings already in the config, so that only the switch and the account
        // list are replaced and the other mail settings are written back as they were.
        MailSettings settings = MailSettings::of(config);
        settings.enabled = true;
        settings.accounts = {demo, pri1};
        settings.writeTo(config);
    });
    // The accounts are read back from the store's settings and not taken from the two locals
    // above, which is why the config change has to come first.
    mail->seed(mail->settings().accounts);
    QCoro::Task<> loading = mail->loadDismissals();
    co_await loading;
    co_return ActionResult::ok(QStringLiteral("seeded"));
}

// An "undo" wins over an id given along with it. With neither of them nothing changes, and the
// answer is just the present number of proposals.
QCoro::Task<ActionResult> mailProposal(QPointer<MailStore> mail, Parameters parameters)
{
    if (!mail)
        co_return ActionResult::failed(noMail);
    if (!mail->state().seeded)
        co_return ActionResult::failed(QStringLiteral("mailProposal needs the seeded rovivotest bundle"));
    if (ActionParameters::text(parameters, QStringLiteral("action")) == QStringLiteral("undo")) {
        QCoro::Task<> undoing = mail->undoDismiss();
        co_await undoing;
    } else if (const auto id = ActionParameters::text(parameters, QStringLiteral("id"))) {
        QCoro::Task<> dismissing = mail->dismissProposal(*id);
        co_await dismissing;
    }
    // The store may have been destroyed during either wait, so it is checked again before its
    // state is read.
    if (!mail)
        co_return ActionResult::failed(noMail);
    co_return ActionResult::ok(QString::number(mail->state().proposals.size()) + QStringLiteral(" proposals"));
}

// Flips one row and answers with the number ticked afterwards. The store parameter is not needed
// here, but the function pointer that `now` takes in `all` demands it.
ActionResult mailTick(WibbeltStore&, MailStore& mail, const Parameters& parameters)
{
    const auto id = ActionParameters::text(parameters, QStringLiteral("id"));
    if (!mail.state().seeded || !id)
        return ActionResult::failed(QStringLiteral("mailTick needs the seeded rovivotest bundle and id"));
    // Being in `unticked` is passed on as the new ticked value, which makes this a toggle: an id
    // found there gives true and is ticked, an id not found there gives false and is unticked.
    mail.sortPlan().setTicked(*id, mail.state().unticked.contains(*id));
    return ActionResult::ok(QString::number(mail.state().ticked().size()) + QStringLiteral(" ticked"));
}

// The mails of the conversation an action changes; a listing that fails fails the action,
// so that it never acts on no mail or on the wrong ones.
QCoro::Task<ActionResult> mailAct(QPointer<MailStore> mail, Parameters parameters)
{
    if (!mail)
        co_return ActionResult::failed(noMail);
    if (!mail->state().seeded)
        co_return ActionResult::failed(QStringLiteral("mailAct needs the seeded rovivotest bundle"));
    if (ActionParameters::text(parameters, QStringLiteral("action")) == QStringLiteral("undo")) {
        // `lastAction` is an optional and is dereferenced just below, so an undo without an
        // earlier action has to end here.
        if (!mail->state().lastAction)
            co_return ActionResult::failed(QStringLiteral("nothing to undo"));
        QCoro::Task<> undoing = mail->actions().undoActions(mail->state().lastAction->entries);
        co_await undoing;
        // The count is taken after the undo, and only if the store outlived the wait.
        co_return mail ? ActionResult::ok(mailCount(*mail)) : ActionResult::failed(noMail);
    }
    const auto kopf = header(*mail, parameters);
    if (!kopf)
        co_return ActionResult::failed(QStringLiteral("no seeded mail with that id"));
    // Only "delete" means the trash. Another text, or no "action" at all, counts as done; "undo"
    // has already returned above.
    const mail::MailAktion aktion = ActionParameters::text(parameters, QStringLiteral("action"))
            == QStringLiteral("delete")
        ? mail::MailAktion::Papierkorb
        : mail::MailAktion::Erledigt;
    QList<mail::MailFadenKopf> heads;
    // The listing reports failure by throwing. Turning that into a failed result here ends the
    // action before `act` is reached.
    try {
        QCoro::Task<QList<mail::MailFadenKopf>> listing = mail->conversations().conversationHeads(kopf->konto,
                                                                                                  kopf->uid);
        heads = co_await listing;
    } catch (const std::exception& error) {
        co_return ActionResult::failed(QString::fromUtf8(error.what()));
    }
    if (!mail)
        co_return ActionResult::failed(noMail);
    // Which mails of the conversation are changed depends on the action, so `touched` picks their
    // uids from the heads. If it picks none, the action falls back to the one mail that was asked
    // for; with uid 7, for example, the list becomes just 7.
    QList<qint64> uids = MailStoreActions::touched(aktion, heads);
    if (uids.isEmpty())
        uids = {kopf->uid};
    QCoro::Task<bool> acting = mail->actions().act(aktion, kopf->konto, uids, kopf->betreff);
    const bool done = co_await acting;
    if (!mail)
        co_return ActionResult::failed(noMail);
    // On failure the store's own problem text is the better message. The mail count stands in when
    // the store left none, so the message is not lost.
    co_return done ? ActionResult::ok(mailCount(*mail))
                   : ActionResult::failed(mail->state().actionProblem.value_or(mailCount(*mail)));
}

// One text for two uses: the failure given at run time and the refusal registered with the action
// in `all`. The two constants further down work the same way.
const QString calloutRefusal = QStringLiteral("mailCallout needs the seeded rovivotest bundle and a seeded id");

// A seeded mail as a callout, for the project its words name.
QCoro::Task<ActionResult> mailCallout(QPointer<MailStore> mail, WibbeltStore* store, Parameters parameters)
{
    if (!mail || !mail->state().seeded)
        co_return ActionResult::failed(calloutRefusal);
    const auto kopf = header(*mail, parameters);
    if (!kopf)
        co_return ActionResult::failed(calloutRefusal);
    // Without a "text" parameter the subject serves as the callout's text as well, and the project
    // is then guessed from the subject alone.
    const QString text = ActionParameters::text(parameters, QStringLiteral("text")).value_or(kopf->betreff);
    const std::optional<QString> project = mail->aids().projectGuess(kopf->betreff, text);
    QCoro::Task<std::optional<QUuid>> storing = mail->aids().toCallout(kopf->konto, kopf->uid, kopf->betreff, text,
                                                                       project);
    const std::optional<QUuid> id = co_await storing;
    // The project's name comes from the cached folders and is looked up whether or not the callout
    // was stored, so a failure also tells which project was guessed. A callout that was neither
    // stored nor matched reads "not saved → no project".
    const QString name = project ? ProjectNames::of(store->state().cachedFolders, *project)
                                 : QStringLiteral("no project");
    const QString message = (id ? uuids::toText(*id) : QStringLiteral("not saved")) + QStringLiteral(" → ") + name;
    co_return id ? ActionResult::ok(message) : ActionResult::failed(message);
}

// The seeded mail an action that needs the vault takes; none without seeding, vault or mail.
std::optional<mail::MailKopf> vaultHeader(const QPointer<MailStore>& mail, const WibbeltStore& store,
                                          const Parameters& parameters)
{
    // The vault is checked before the mail is looked up. All three causes, and an unknown id, end
    // in the same empty result, so callers have a single refusal text that names every
    // requirement.
    if (!mail || !mail->state().seeded || !VaultSync::vaultRoot(store.state().config))
        return std::nullopt;
    return header(*mail, parameters);
}

const QString brainSaveRefusal = QStringLiteral(
    "mailBrainSave needs the seeded rovivotest bundle, --vault and a seeded id");

// A note of a seeded mail in the vault's inbox; the message is the new file's name.
QCoro::Task<ActionResult> mailBrainSave(QPointer<MailStore> mail, WibbeltStore* store, Parameters parameters)
{
    const auto kopf = vaultHeader(mail, *store, parameters);
    if (!kopf)
        co_return ActionResult::failed(brainSaveRefusal);
    try {
        // A missing title falls back to the subject, and missing points to a single placeholder
        // bullet, so that an id alone is enough to write a note.
        QCoro::Task<QString> saving = mail->aids().saveToNotes(
            kopf->konto, kopf->uid, ActionParameters::text(parameters, QStringLiteral("title")).value_or(kopf->betreff),
            ActionParameters::text(parameters, QStringLiteral("points")).value_or(QStringLiteral("- point")), QString(),
            std::nullopt);
        // The wait stays inside the try block, because an exception from the saving coroutine is
        // thrown again at the `co_await`. Only the file name is returned, without its folder.
        co_return ActionResult::ok(QFileInfo(co_await saving).fileName());
    } catch (const std::exception& error) {
        co_return ActionResult::failed(QString::fromUtf8(error.what()));
    }
}

const QString verifyRefusal = QStringLiteral("mailVerify needs the seeded rovivotest bundle, --vault and a seeded id");

// "claims 2 [\"supported\": 1, \"not_found\": 1]": the claims counted, then the checks by verdict.
QString claimsLine(const MailCheck& check)
{
    // Verdicts are visited in a fixed order, so equal checks give equal text, and verdicts that
    // did not occur are left out. Two claims that were both not found give `claims 2 ["not_found":
    // 2]`, and a check without claims or checks gives `claims 0 [:]`.
    QStringList tally;
    for (const MailClaimVerdict verdict :
         {MailClaimVerdict::supported, MailClaimVerdict::contradicted, MailClaimVerdict::notFound}) {
        const auto count = std::count_if(check.checks.begin(), check.checks.end(),
                                         [verdict](const MailClaimCheck& each) { return each.verdict == verdict; });
        if (count > 0)
            tally << u'"' + toString(verdict) + QStringLiteral("\": ") + QString::number(count);
    }
    return QStringLiteral("claims ") + QString::number(check.claims.size()) + u' '
        + (tally.isEmpty() ? QStringLiteral("[:]") : u'[' + tally.join(QStringLiteral(", ")) + u']');
}

// A seeded mail's claims checked against the vault's notes.
QCoro::Task<ActionResult> mailVerify(QPointer<MailStore> mail, WibbeltStore* store, Parameters parameters)
{
    const auto kopf = vaultHeader(mail, *store, parameters);
    if (!kopf)
        co_return ActionResult::failed(verifyRefusal);
    try {
        QCoro::Task<mail::MailVolltext> reading = mail->conversations().conversationText(kopf->konto, kopf->uid);
        mail::MailVolltext text = co_await reading;
        // Reading the text is the first of two waits, and the next step goes through the store
        // again, so it must still exist. After the second wait only the finished check is used.
        if (!mail)
            co_return ActionResult::failed(noMail);
        QCoro::Task<MailCheck> checking = mail->aids().verifyMail(kopf->konto, std::move(text));
        const MailCheck check = co_await checking;
        co_return ActionResult::ok(claimsLine(check));
    } catch (const std::exception& error) {
        co_return ActionResult::failed(QString::fromUtf8(error.what()));
    }
}

// The handlers capture the WibbeltStore's address, so it has to outlive the returned table. The
// mail slice is not captured but looked up at each call; without one the handlers pass on a null,
// which is answered with `noMail`.
std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    WibbeltStore* reached = &store;
    // Wraps a plain function that finishes without waiting. It checks for the slice itself, so
    // such a function can take the MailStore by reference.
    auto now = [reached](ActionClass actionClass, ActionResult (*run)(WibbeltStore&, MailStore&, const Parameters&),
                         QString refusal = {}) {
        return BridgeAction::now(
            actionClass,
            [reached, run](const Parameters& parameters) {
                MailStore* mail = reached->findSlice<MailStore>();
                return mail ? run(*reached, *mail, parameters) : ActionResult::failed(noMail);
            },
            std::move(refusal));
    };
    // The one action here classed as destructive, since it can move mails to the trash. Its
    // parameters, like those of the other coroutines, go in by value: the coroutine keeps its own
    // copy while suspended, whereas a reference could outlive the caller's map.
    BridgeAction act{ActionClass::destructive,
                     [reached](Parameters parameters) {
                         return mailAct(QPointer<MailStore>(reached->findSlice<MailStore>()), std::move(parameters));
                     },
                     QStringLiteral("mailAct needs the seeded rovivotest bundle")};
    // No refusal text is given, as this action does not depend on an earlier seeding.
    BridgeAction seed{ActionClass::changesData, [reached](const Parameters&) {
                          return mailSeed(QPointer<MailStore>(reached->findSlice<MailStore>()), reached);
                      }};
    BridgeAction proposal{ActionClass::changesData,
                          [reached](Parameters parameters) {
                              return mailProposal(QPointer<MailStore>(reached->findSlice<MailStore>()),
                                                  std::move(parameters));
                          },
                          QStringLiteral("mailProposal needs the seeded rovivotest bundle")};
    BridgeAction callout{ActionClass::changesData,
                         [reached](Parameters parameters) {
                             return mailCallout(QPointer<MailStore>(reached->findSlice<MailStore>()), reached,
                                                std::move(parameters));
                         },
                         calloutRefusal};
    BridgeAction brainSave{ActionClass::changesData,
                           [reached](Parameters parameters) {
                               return mailBrainSave(QPointer<MailStore>(reached->findSlice<MailStore>()), reached,
                                                    std::move(parameters));
                           },
                           brainSaveRefusal};
    BridgeAction verify{ActionClass::changesData,
                        [reached](Parameters parameters) {
                            return mailVerify(QPointer<MailStore>(reached->findSlice<MailStore>()), reached,
                                              std::move(parameters));
                        },
                        verifyRefusal};
    return {{QStringLiteral("mailSeed"), std::move(seed)},
            {QStringLiteral("mailVerify"), std::move(verify)},
            {QStringLiteral("mailBrainSave"), std::move(brainSave)},
            {QStringLiteral("mailCallout"), std::move(callout)},
            {QStringLiteral("mailAct"), std::move(act)},
            {QStringLiteral("mailProposal"), std::move(proposal)},
            {QStringLiteral("mailTick"),
             now(ActionClass::changesData, mailTick,
                 QStringLiteral("mailTick needs the seeded rovivotest bundle and id"))}};
}

// Adds up the mails in the groups, not the groups: two senders with 3 and 4 mails give 7. No
// groups give 0.
qint64 mailsOf(const std::vector<mail::SenderGruppe>& groups)
{
    qint64 count = 0;
    for (const mail::SenderGruppe& group : groups)
        count += group.anzahl;
    return count;
}

// The unnamed last parameter is not used; it is there to fit the signature that BridgeFeature
// expects.
void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime&)
{
    const MailSettings settings = MailSettings::of(store.state().config);
    snapshot[QStringLiteral("mail.enabled")] = text::truth(settings.enabled);
    snapshot[QStringLiteral("mail.accounts")] = text::number(qint64(settings.accounts.size()));
    const auto* mail = store.findSlice<MailStore>();
    // The two keys above come from the config and are written in any case. Those below need the
    // slice and are absent without it, so a reader must not take a missing key for a zero.
    if (!mail)
        return;
    const MailState& state = mail->state();
    snapshot[QStringLiteral("mail.seeded")] = text::truth(state.seeded);
    snapshot[QStringLiteral("mail.reply")] = text::number(qint64(state.overview.antwort.size()));
    snapshot[QStringLiteral("mail.money")] = text::number(qint64(state.overview.geld.size()));
    snapshot[QStringLiteral("mail.new")] = text::number(qint64(state.overview.neu.size()));
    snapshot[QStringLiteral("mail.notices")] = text::number(mailsOf(state.overview.hinweise));
    snapshot[QStringLiteral("mail.canGo")] = text::number(mailsOf(state.overview.weg));
    snapshot[QStringLiteral("mail.sort.moves")] = text::number(qint64(state.moves().size()));
    snapshot[QStringLiteral("mail.sort.ticked")] = text::number(qint64(state.ticked().size()));
    snapshot[QStringLiteral("mail.runs")] = text::number(qint64(state.runs.size()));
    snapshot[QStringLiteral("mail.proposals")] = text::number(qint64(state.proposals.size()));
    snapshot[QStringLiteral("mail.actions")] = text::number(qint64(state.actions.size()));
    // An action without entries counts as none, because `front()` must not be called on an empty
    // list. The first entry's kind stands for the whole action.
    const bool acted = state.lastAction && !state.lastAction->entries.isEmpty();
    snapshot[QStringLiteral("mail.lastAction")] = acted ? enumToString(state.lastAction->entries.front().aktion)
                                                        : QString();
    snapshot[QStringLiteral("mail.lastActionCount")] = text::number(
        qint64(state.lastAction ? state.lastAction->entries.size() : 0));
}

} // namespace

} // namespace tavrin::MailBridge

namespace tavrin {

// A const at namespace scope is private to its source file by default; the extern declaration in
// the included header is what makes this one visible to others.
const BridgeFeature mailBridge{&MailBridge::all, &MailBridge::writeKeys};

} // namespace tavrin
