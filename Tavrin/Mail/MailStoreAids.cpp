/*
 * Turns mails into AI prompts, to-dos, callouts and notes, and checks their content against local
 * folders, the notes vault or the web. Requests for a single mail get their provider from
 * mailProvider(), which throws when the gate refuses, while checkMailTodos() filters its batch
 * itself. Prompt, model and stop token are prepared before the IO pool lambda starts, so the
 * lambda works on its own captures and not on the store. Findings about secrets and to-dos are
 * kept in m_aids and announced with proposalsChanged(); the other coroutines return their result
 * to the caller.
 */
#include "Tavrin/Mail/MailStoreAids.h"

// The mail slice's aids: the AI's provider, replies, key points and checks, the secret incidents,
// and callouts, to-dos and notes made from a mail.

#include "MailKit/MailText.h"
#include "Tavrin/AI/UnreadableAnswer.h"
#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Callouts/CalloutRequests.h"
#include "Tavrin/Callouts/VaultSync.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/Goals/TodoRequests.h"
#include "Tavrin/Mail/MailAIGate.h"
#include "Tavrin/Mail/MailHandover.h"
#include "Tavrin/Mail/MailNote.h"
#include "Tavrin/Mail/MailRefusal.h"
#include "Tavrin/Mail/MailTodoAI.h"
#include "Tavrin/Mail/MailVerify.h"
#include "Tavrin/Mail/SecretIncidentCheck.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Cancelled.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"

#include <QFileInfo>
#include <QPointer>

namespace tavrin {
QCoro::Task<> MailStoreAids::checkSecretIncidents(std::vector<std::pair<QString, QString>> texts)
{
    // Name and path are copied out of the cached folders here, so the pool thread does not read
    // the store's state while it may change.
    std::vector<SecretIncidentCheck::Folder> folders;
    for (const FolderCache& row : m_store.state().cachedFolders)
        folders.push_back({QFileInfo(row.path).fileName(), row.path});
    QPointer self(this);
    const std::function<QMap<QString, SecretFinding>()> checking = [texts, folders] {
        QMap<QString, SecretFinding> found;
        // Only a text in which parse() finds something gets an entry. With three texts of which
        // one names an incident, `found` holds one id and the other two keep their earlier
        // findings.
        for (const auto& [id, text] : texts)
            if (!SecretIncidentCheck::parse(text).isEmpty())
                found.insert(id, SecretIncidentCheck::checkText(text, folders));
        return found;
    };
    const QMap<QString, SecretFinding> found = co_await runOnIoPool(checking);
    if (!self || found.isEmpty())
        co_return;
    // Merges by mail id: a new finding replaces the old one for the same id, and other ids stay.
    m_aids.secretFindings.insert(found);
    Q_EMIT proposalsChanged();
}

QString MailStoreAids::mailAIProviderName() const
{
    return MailAIGate::providerName(m_store.state().config);
}

// Callers use the returned pointer without a null test, so they depend on the gate refusing when
// its last argument says that no provider exists. `mail` may be null, in which case the gate has
// only the account and perhaps the sender to judge by.
std::shared_ptr<AIProvider> MailStoreAids::mailProvider(const QString& konto, const mail::MailVolltext* mail,
                                                        const QString& sender) const
{
    const auto provider = m_store.aiProvider();
    if (const auto refused = MailAIGate::refusal(m_calls.settings(), konto, mail, sender, provider != nullptr))
        throw MailRefusal(*refused);
    return provider;
}

QCoro::Task<QString> MailStoreAids::draftReplyWithAI(QString konto, QString prompt, QString sender)
{
    // The gate is asked before the prompt goes anywhere. As this is a coroutine, a refusal reaches
    // the caller when the task is awaited. No mail is passed, so the gate sees the sender but not
    // the prompt's text.
    const std::shared_ptr<AIProvider> provider = mailProvider(konto, nullptr, sender);
    const std::function<QString()> asking = [provider, prompt,
                                             model = ScanStore::modelFor(m_store.state().config, false),
                                             stop = m_calls.stop()] { return provider->complete(prompt, model, stop); };
    co_return co_await runOnIoPool(asking);
}

std::optional<QString> MailStoreAids::projectGuess(const QString& subject, const QString& body) const
{
    // Without a callout inbox there are no nicknames to compare, and no guess is made even if a
    // folder name would match.
    const CalloutInbox* callouts = ProjectReadModel::find<CalloutInbox>(m_store);
    if (!callouts)
        return std::nullopt;
    return MailHandover::projectGuess(MailHandover::candidates(m_store.state().cachedFolders,
                                                               callouts->routing().zurufCandidates(),
                                                               callouts->routing().vocabCandidates()),
                                      subject, body);
}

QCoro::Task<std::optional<QUuid>> MailStoreAids::toCallout(QString konto, qint64 uid, QString title, QString text,
                                                           std::optional<QString> project)
{
    CalloutRequests* callouts = CalloutDoor::requests(m_store);
    // The caller gets the same empty result here as when storeCallout() yields no id, so it cannot
    // tell the two apart.
    if (!callouts)
        co_return std::nullopt;
    QCoro::Task<std::optional<QUuid>> storing = callouts->capture().storeCallout(
        MailHandover::callout(konto, uid, title, text, project, m_store.now()));
    co_return co_await storing;
}

void MailStoreAids::newTodoFromMail(const mail::MailVorschlag& proposal)
{
    TodoRequests* todos = TodoRequests::of(m_store);
    if (!todos)
        return;
    const QString id = proposal.id();
    const auto check = m_aids.todoChecks.constFind(id);
    const auto finding = m_aids.secretFindings.constFind(id);
    TodoSheetRequest request;
    request.todo = MailHandover::todo(proposal, check != m_aids.todoChecks.cend() ? &*check : nullptr,
                                      finding != m_aids.secretFindings.cend() ? &*finding : nullptr,
                                      projectGuess(proposal.kopf.betreff, QString()), m_store.now());
    request.isNew = true;
    todos->setTodoSheet(std::move(request));
}

QCoro::Task<QString> MailStoreAids::keyPoints(QString konto, mail::MailVolltext mail)
{
    // The pointer to the by-value parameter is valid because the coroutine frame owns the mail,
    // and it is used before the first suspension.
    const std::shared_ptr<AIProvider> provider = mailProvider(konto, &mail);
    const std::function<QString()> asking = [provider, prompt = MailNote::keyPointsPrompt(mail.betreff, mail.text),
                                             model = ScanStore::modelFor(m_store.state().config, false),
                                             stop = m_calls.stop()] { return provider->complete(prompt, model, stop); };
    const QString answer = co_await runOnIoPool(asking);
    co_return answer.trimmed();
}

QCoro::Task<QString> MailStoreAids::saveToNotes(QString konto, qint64 uid, QString title, QString points, QString check,
                                                std::optional<QString> project)
{
    const std::optional<MailSettings::Account> found = m_calls.account(konto);
    // Saving depends on the account's actionsAllowed and not on the AI gate, as no provider is
    // called here.
    if (!found || !found->actionsAllowed)
        throw MailRefusal(QStringLiteral("Saving is off for this account. Settings › Mail."));
    const std::optional<QString> root = vaultRoot();
    if (!root)
        throw MailRefusal(QStringLiteral("No Merkwarte on this computer."));
    // Built before the pool lambda because vaultProjectLine() and now() read the store. The mail
    // is identified as account and uid, such as "work:12".
    const QString note = MailNote::text(konto + u':' + QString::number(uid), title, points, check,
                                        vaultProjectLine(project), m_store.now());
    const std::function<Result<QString>()> writing = [note, title, folder = *root] {
        return MailNote::write(note, title, folder);
    };
    const Result<QString> written = co_await runOnIoPool(writing);
    // write() reports failure as a value; it is turned into an exception here so that callers
    // handle it as they do the refusals above.
    if (!written.ok())
        throw std::runtime_error(written.error().toStdString());
    co_return written.value();
}

QCoro::Task<> MailStoreAids::checkMailTodos(std::vector<MailTodoItem> items)
{
    const MailSettings& current = m_calls.settings();
    // The cut comes before the filter. With a limit of ten, fifteen items of which two in the
    // first ten are refused lead to eight mails asked about, and the last five are not considered.
    if (items.size() > std::size_t(MailTodoAI::maxMails))
        items.resize(std::size_t(MailTodoAI::maxMails));
    std::vector<MailTodoItem> kept;
    for (const MailTodoItem& item : items) {
        // Account and sender are taken from the current proposal, not from the item, so an item
        // whose proposal has gone is dropped.
        const auto proposal = std::find_if(m_shown.proposals.begin(), m_shown.proposals.end(),
                                           [&item](const mail::MailVorschlag& p) { return p.kopf.id() == item.id; });
        if (proposal == m_shown.proposals.end())
            continue;
        const auto known = std::find_if(
            current.accounts.begin(), current.accounts.end(),
            [&](const MailSettings::Account& a) { return a.konto == proposal->kopf.konto; });
        // Any one reason drops the mail: an account no longer in the settings, its AI switched
        // off, the sender's domain switched off, or login data in the subject or text. The rest of
        // the batch still goes.
        if (known == current.accounts.end() || !known->aiAllowed
            || MailAIGate::domainIsOff(current, MailAIGate::senderDomain(proposal->kopf.von))
            || mail::hatZugang(item.subject, item.text))
            continue;
        kept.push_back(item);
    }
    if (kept.empty())
        throw MailRefusal(QStringLiteral("None of these mails may go to the AI."));
    const std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    if (!current.enabled || !provider)
        throw MailRefusal(MailAIGate::noProviderText);
    // Built in the order of `kept`, which is what the numbers in the parsed answer refer to.
    std::vector<std::pair<QString, QString>> mails;
    for (const MailTodoItem& item : kept)
        mails.emplace_back(item.subject, item.text);
    const std::function<QString()> asking = [provider, prompt = MailTodoAI::prompt(mails),
                                             model = ScanStore::modelFor(m_store.state().config, false),
                                             stop = m_calls.stop()] { return provider->complete(prompt, model, stop); };
    QPointer self(this);
    const QString answer = co_await runOnIoPool(asking);
    if (!self)
        co_return;
    const QMap<int, MailTodoCheck> checks = MailTodoAI::parse(answer, int(kept.size()));
    // Thrown before anything is stored, so an unreadable answer leaves the earlier checks in
    // place.
    if (checks.isEmpty())
        throw MailRefusal(UnreadableAnswer::text());
    // Keys are positions in `kept`, not in the list passed in. From A, B, C with B filtered out,
    // key 1 means C. The indexing relies on parse() keeping its keys below the size it was given.
    for (auto it = checks.begin(); it != checks.end(); ++it)
        m_aids.todoChecks.insert(kept[std::size_t(it.key())].id, it.value());
    Q_EMIT proposalsChanged();
}

// Works in up to three pool steps: the provider lists the claims, the vault is searched for each,
// and the provider compares claims with passages. The provider and model chosen at the start serve
// both AI calls.
QCoro::Task<MailCheck> MailStoreAids::verifyMail(QString konto, mail::MailVolltext mail)
{
    const std::shared_ptr<AIProvider> provider = mailProvider(konto, &mail);
    const QString model = ScanStore::modelFor(m_store.state().config, false);
    const std::function<QString()> listing =
        [provider, model, prompt = MailVerify::claimsPrompt(mail.betreff, mail.text), stop = m_calls.stop()] {
            return provider->complete(prompt, model, stop);
        };
    QPointer self(this);
    const std::optional<QList<MailClaim>> listed = MailVerify::parseClaims(co_await runOnIoPool(listing));
    // A check result has to be returned, so a destroyed object ends the task with Cancelled. This
    // must come before vaultRoot() below, which uses m_store.
    if (!self)
        throw Cancelled();
    // No value means that the answer could not be read, while an empty list means a mail without
    // claims, which ends as a normal empty check.
    if (!listed)
        throw MailRefusal(UnreadableAnswer::text());
    const QList<MailClaim>& claims = *listed;
    if (claims.isEmpty())
        co_return MailCheck{claims, {}};
    // vaultRoot() is evaluated while the capture is made, so the pool thread gets only the path.
    // With no vault the file list is empty and every claim is searched in nothing.
    const std::function<QList<QList<MailVaultHit>>()> looking = [claims, root = vaultRoot()] {
        QList<QList<MailVaultHit>> hits;
        const std::vector<MailVerify::VaultFile> files = root ? MailVerify::loadVault(*root)
                                                              : std::vector<MailVerify::VaultFile>();
        // One list is added per claim, even an empty one, so hits[i] belongs to claims[i].
        for (const MailClaim& claim : claims)
            hits.append(MailVerify::search(claim.claim + u' ' + claim.search, files, MailVerify::hitsPerClaim));
        return hits;
    };
    const QList<QList<MailVaultHit>> hits = co_await runOnIoPool(looking);
    if (!self)
        throw Cancelled();
    // With no passage for any claim there is nothing to compare, so the second AI call is saved
    // and parseChecks() gets an empty answer.
    if (std::all_of(hits.begin(), hits.end(), [](const QList<MailVaultHit>& each) { return each.isEmpty(); }))
        co_return MailCheck{claims, MailVerify::parseChecks(QString(), claims, hits)};
    const std::function<QString()> comparing = [provider, model, prompt = MailVerify::comparePrompt(claims, hits),
                                                stop = m_calls.stop()] {
        return provider->complete(prompt, model, stop);
    };
    const QString answer = co_await runOnIoPool(comparing);
    co_return MailCheck{claims, MailVerify::parseChecks(answer, claims, hits)};
}

QCoro::Task<QList<MailWebFinding>> MailStoreAids::verifyMailOnWeb(QString konto, QList<MailClaim> claims)
{
    // Neither mail nor sender is passed, so the gate can judge only by the settings, the account
    // and whether a provider exists.
    const std::shared_ptr<AIProvider> provider = mailProvider(konto, nullptr);
    // Checked before the prompt is built, since research() is used here in place of complete().
    if (!provider->searchesWeb())
        throw MailRefusal(QStringLiteral("This AI provider cannot search the web."));
    const std::function<QString()> searching =
        [provider, prompt = MailVerify::webPrompt(claims), model = ScanStore::modelFor(m_store.state().config, false),
         stop = m_calls.stop()] { return provider->research(prompt, model, stop); };
    const QString answer = co_await runOnIoPool(searching);
    co_return MailVerify::parseWeb(answer, claims);
}

std::optional<QString> MailStoreAids::vaultRoot() const
{
    return VaultSync::vaultRoot(m_store.state().config);
}

// Removing the entry on an empty section means that a stored id has text to show. No signal is
// sent, unlike after the checks above.
void MailStoreAids::setPendingCheck(const QString& id, const QString& section)
{
    if (section.isEmpty())
        m_aids.pendingCheck.remove(id);
    else
        m_aids.pendingCheck.insert(id, section);
}

void MailStoreAids::setPendingDraft(const QString& id, const QString& text)
{
    if (text.isEmpty())
        m_aids.pendingDraft.remove(id);
    else
        m_aids.pendingDraft.insert(id, text);
}

std::optional<QString> MailStoreAids::vaultProjectLine(const std::optional<QString>& project) const
{
    if (!project)
        return std::nullopt;
    const CalloutInbox* callouts = ProjectReadModel::find<CalloutInbox>(m_store);
    // Without a callout inbox there is no note path, but the project's name is still looked up, so
    // projectLine() can work from the name alone.
    const std::optional<QString> notePath = callouts ? callouts->facts().vaultNotePath(*project) : std::nullopt;
    const QString name = ProjectNames::of(m_store.state().cachedFolders, *project);
    return MailNote::projectLine(name, notePath);
}

} // namespace tavrin
