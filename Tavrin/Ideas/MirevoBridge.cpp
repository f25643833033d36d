/*
 * Gives the automation bridge its named actions and the text keys that describe the current
 * MirevoSender. The actions and the key writer both find that sender through the store's
 * MirevoSenders slice, so they act on the same one. Sending and filling fail when there is none,
 * while closing then succeeds without doing anything. Every action goes through localOnly, so the
 * endpoint is checked before the store is touched.
 */
#include "Tavrin/Ideas/MirevoBridge.h"

#include "Tavrin/Ideas/MirevoClient.h"
#include "Tavrin/Ideas/MirevoSenders.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Text.h"

namespace tavrin {

namespace {

using Parameters = BridgeAction::Parameters;

// One wording for both refusals: the endpoint check's and the one handed to BridgeAction::now.
QString refusalOf(const QString& name)
{
    return name + QStringLiteral(" needs the rovivotest bundle and a local BRUMMHOLT_MIREVO_URL");
}

// Changes the user's draft and reaches the service: the test bundle only, and there only
// against a service on this machine.
BridgeAction localOnly(const QString& name, std::function<ActionResult(const Parameters&)> run)
{
    return BridgeAction::now(
        ActionClass::changesData,
        [name, run = std::move(run)](const Parameters& parameters) {
            // Checked at each run, not when the action is made. endpointNow gives the public
            // address unless a local one is set outside the release bundle, so the default outcome
            // is a refusal.
            if (!MirevoClient::isLocal(MirevoClient::endpointNow()))
                return ActionResult::failed(refusalOf(name));
            return run(parameters);
        },
        refusalOf(name));
}

// An unknown project fails before the senders are reached, so the current page stays as it is.
ActionResult open(WibbeltStore& store, const Parameters& parameters)
{
    const std::optional<QUuid> project = ActionParameters::projectId(store, parameters);
    if (!project)
        return ActionResult::failed(QStringLiteral("unknown project"));
    store.slice<MirevoSenders>().open(*project);
    return ActionResult::ok(QStringLiteral("opened"));
}

ActionResult send(WibbeltStore& store)
{
    MirevoSender* sender = store.slice<MirevoSenders>().current();
    if (!sender)
        return ActionResult::failed(QStringLiteral("no page open"));
    // The sender's own reason for not being ready becomes the failure text, and send() is not
    // called.
    if (const std::optional<QString> reason = sender->waitingFor())
        return ActionResult::failed(*reason);
    sender->send();
    // Says only that sending was asked for; the outcome is read from the "sent" and "error" keys
    // of the snapshot.
    return ActionResult::ok(QStringLiteral("sending"));
}

// Changes only what the parameters name: a call with just "role" leaves the task and both pitch
// fields alone. A section title that is not recognised is passed over, and the answer is still
// "filled".
ActionResult fill(WibbeltStore& store, const Parameters& parameters)
{
    MirevoSender* sender = store.slice<MirevoSenders>().current();
    if (!sender)
        return ActionResult::failed(QStringLiteral("no page open"));
    if (const auto section = ActionParameters::text(parameters, QStringLiteral("section")))
        if (const std::optional<MirevoSection> named = mirevoSection::fromTitle(*section))
            sender->setSection(*named);
    // The function holds the parameters by reference, so it depends on editDraft running it before
    // returning.
    sender->editDraft([&parameters](MirevoDraft& draft) {
        const auto take = [&parameters](const char* key, QString& field) {
            if (const auto value = ActionParameters::text(parameters, QString::fromLatin1(key)))
                field = *value;
        };
        take("role", draft.request.role);
        take("task", draft.request.task);
        // The parameter is called "aim" while the field it fills is the pitch's ask.
        take("aim", draft.pitch.ask);
        take("askButton", draft.pitch.askButton);
    });
    return ActionResult::ok(QStringLiteral("filled"));
}

std::map<QString, BridgeAction> actions(WibbeltStore& store)
{
    // The returned actions keep this pointer, so the store must outlive them.
    WibbeltStore* reached = &store;
    return {
        {QStringLiteral("mirevoOpen"),
         localOnly(QStringLiteral("mirevoOpen"), [reached](const Parameters& p) { return open(*reached, p); })},
        // A sent draft is on the service; it cannot be taken back from here.
        {QStringLiteral("mirevoSend"),
         localOnly(QStringLiteral("mirevoSend"), [reached](const Parameters&) { return send(*reached); })},
        {QStringLiteral("mirevoFill"),
         localOnly(QStringLiteral("mirevoFill"), [reached](const Parameters& p) { return fill(*reached, p); })},
        {QStringLiteral("mirevoClose"),
         localOnly(QStringLiteral("mirevoClose"),
                   [reached](const Parameters&) {
                       if (MirevoSender* sender = reached->slice<MirevoSenders>().current())
                           sender->close();
                       return ActionResult::ok(QStringLiteral("closed"));
                   })},
    };
}

// An empty text stays empty, so the snapshot can tell it from an absent one, shown as "-".
QString orDash(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral("-"));
}

void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime&)
{
    // Either the slice or its current sender may be missing; in both cases no key is written,
    // rather than empty ones.
    const auto* senders = store.findSlice<MirevoSenders>();
    const MirevoSender* sender = senders ? senders->current() : nullptr;
    if (!sender)
        return;
    const auto key = [&snapshot](const char* name) -> QString& {
        return snapshot[QStringLiteral("mirevo.") + QLatin1String(name)];
    };
    key("text") = sender->text().described();
    key("picture") = sender->picture().described();
    key("pictureBytes") = QString::number(sender->pictureData() ? sender->pictureData()->size() : 0);
    key("account") = sender->account().described();
    key("linked") = orDash(sender->linkedId());
    key("waiting") = orDash(sender->waitingFor());
    key("foreign") = sender->foreignReason() ? QStringLiteral("true") : QStringLiteral("false");
    key("error") = orDash(sender->sendError());
    const std::optional<MirevoSent>& sent = sender->sent();
    // The first word tells an update from a new idea; with no edit address the value reads
    // "created -" or "replaced -".
    key("sent") = sent
        ? (sent->replaced ? QStringLiteral("replaced ") : QStringLiteral("created ")) + orDash(sent->editUrl)
        : QStringLiteral("-");
    // Counts what a reader sees as characters, so an emoji made of several code units counts as
    // one.
    key("titleChars") = QString::number(text::graphemeCount(sender->draft().title));
    key("pitchFields") = QString::number(sender->draft().pitch.asDictionary().size());
    key("section") = mirevoSection::title(sender->section());
    key("hasRequest") = sender->draft().request.isEmpty() ? QStringLiteral("false") : QStringLiteral("true");
}

} // namespace

const BridgeFeature mirevoBridge{&actions, &writeKeys};

} // namespace tavrin
