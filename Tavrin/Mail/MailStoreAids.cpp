#include "Tavrin/Mail/MailStore.h"

// The mail slice's aids: the to-do proposals and their dismissals, the AI's provider, replies,
// key points and checks, the secret incidents, and callouts, to-dos and notes made from a mail.

#include "MailKit/MailDismissLog.h"
#include "MailKit/MailText.h"
#include "MailKit/MailVorschlaege.h"
#include "Tavrin/AI/UnreadableAnswer.h"
#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Callouts/CalloutRequests.h"
#include "Tavrin/Callouts/VaultSync.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Mail/MailAIGate.h"
#include "Tavrin/Mail/MailHandover.h"
#include "Tavrin/Mail/MailLog.h"
#include "Tavrin/Mail/MailNote.h"
#include "Tavrin/Mail/MailPaths.h"
#include "Tavrin/Mail/MailProposals.h"
#include "Tavrin/Mail/MailRefusal.h"
#include "Tavrin/Mail/MailStoreOutcome.h"
#include "Tavrin/Mail/MailTodoAI.h"
#include "Tavrin/Mail/MailVerify.h"
#include "Tavrin/Mail/SecretIncidentCheck.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/ScanStore.h"
#include "common/Cancelled.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"
#include "common/Uuid.h"

#include <QCoro/QCoroSignal>
#include <QFileInfo>
#include <QPointer>

#include <mutex>

namespace tavrin {

QString MailStore::dismissalPath() const
{
    return MailPaths::besideLog(m_setup.logPath, QStringLiteral("not-todo.json"));
}

QCoro::Task<> MailStore::loadDismissals()
{
    if (m_state.dismissed)
        co_return;
    if (m_loadingDismissals) { // the read under way ends for this caller too
        auto loaded = qCoro(this, &MailStore::dismissalsLoaded);
        co_await loaded;
        co_return;
    }
    m_loadingDismissals = true;
    QPointer self(this);
    const std::function<QSet<QString>()> reading = [path = dismissalPath()] {
        return mail::MailDismissLog(path).load();
    };
    QSet<QString> loaded = co_await runOnIoPool(reading);
    if (!self)
        co_return;
    m_loadingDismissals = false;
    m_state.dismissed = std::move(loaded);
    rebuildProposals();
    Q_EMIT dismissalsLoaded();
}

void MailStore::rebuildProposals()
{
    // A proposal dismissed earlier must not show again, so none shows before the file is read.
    if (!m_state.dismissed) {
        if (!m_loadingDismissals)
            QCoro::Task<> loading = loadDismissals();
        return;
    }
    m_state.proposals = mail::mailVorschlaege(m_state.koepfe, *m_state.dismissed);
    Q_EMIT proposalsChanged();
}

// Saves run side by side on the I/O pool; the one numbered lower than what is on disk is dropped.
struct MailStore::DismissalWrites {
    std::mutex mutex;
    qint64 written = 0;
};

QCoro::Task<> MailStore::saveDismissed()
{
    if (!m_dismissalWrites)
        m_dismissalWrites = std::make_shared<DismissalWrites>();
    QPointer self(this);
    const std::function<Result<void>()> writing = [writes = m_dismissalWrites, number = ++m_dismissalSaves,
                                                   ids = *m_state.dismissed, path = dismissalPath()] {
        const std::lock_guard lock(writes->mutex);
        if (number < writes->written)
            return Result<void>::success();
        writes->written = number;
        return mail::MailDismissLog(path).save(ids);
    };
    const Result<void> saved = co_await runOnIoPool(writing);
    if (self && !saved)
        m_store.reportFailure(lcMail(), statusText::notSavedPhrase(QStringLiteral("Mail dismissals"), saved.error()));
}

std::vector<mail::MailVorschlag> MailStore::openProposals() const
{
    QSet<QString> taken;
    if (const auto* todos = m_store.findSlice<TodoStore>())
        for (const Todo& todo : todos->todos())
            if (todo.mail)
                taken.insert(*todo.mail);
    return MailProposals::open(settings().enabled, m_state.proposals, taken);
}

QCoro::Task<> MailStore::dismissProposal(QString id)
{
    QPointer self(this);
    co_await loadDismissals();
    if (!self)
        co_return;
    m_state.dismissed->insert(id);
    m_state.lastDismissed = id;
    rebuildProposals();
    co_await saveDismissed();
}

QCoro::Task<> MailStore::undoDismiss()
{
    if (!m_state.lastDismissed || !m_state.dismissed)
        co_return;
    m_state.dismissed->remove(*m_state.lastDismissed);
    m_state.lastDismissed.reset();
    rebuildProposals();
    co_await saveDismissed();
}

QCoro::Task<> MailStore::checkSecretIncidents(std::vector<std::pair<QString, QString>> texts)
{
    std::vector<SecretIncidentCheck::Folder> folders;
    for (const FolderCache& row : m_store.state().cachedFolders)
        folders.push_back({QFileInfo(row.path).fileName(), row.path});
    QPointer self(this);
    const std::function<QMap<QString, SecretFinding>()> checking = [texts, folders] {
        QMap<QString, SecretFinding> found;
        for (const auto& [id, text] : texts)
            if (!SecretIncidentCheck::parse(text).isEmpty())
                found.insert(id, SecretIncidentCheck::checkText(text, folders));
        return found;
    };
    const QMap<QString, SecretFinding> found = co_await runOnIoPool(checking);
    if (!self || found.isEmpty())
        co_return;
    m_state.secretFindings.insert(found);
    Q_EMIT proposalsChanged();
}

QString MailStore::mailAIProviderName() const
{
    return MailAIGate::providerName(m_store.state().config);
}

std::shared_ptr<AIProvider> MailStore::mailProvider(const QString& konto, const mail::MailVolltext* mail,
                                                    const QString& sender) const
{
    const auto provider = m_store.aiProvider();
    if (const auto refused = MailAIGate::refusal(settings(), konto, mail, sender, provider != nullptr))
        throw MailRefusal(*refused);
    return provider;
}

QCoro::Task<QString> MailStore::draftReplyWithAI(QString konto, QString prompt, QString sender)
{
    const std::shared_ptr<AIProvider> provider = mailProvider(konto, nullptr, sender);
    const std::function<QString()> asking =
        [provider, prompt, model = ScanStore::modelFor(m_store.state().config, false), stop = m_stop.get_token()] {
            return provider->complete(prompt, model, stop);
        };
    co_return co_await runOnIoPool(asking);
}

std::optional<QString> MailStore::projectGuess(const QString& subject, const QString& body) const
{
    const CalloutInbox* callouts = ProjectReadModel::calloutInbox(m_store);
    if (!callouts)
        return std::nullopt;
    return MailHandover::projectGuess(MailHandover::candidates(m_store.state().cachedFolders,
                                                               callouts->routing().zurufCandidates(),
                                                               callouts->routing().vocabCandidates()),
                                      subject, body);
}

QCoro::Task<std::optional<QUuid>> MailStore::toCallout(QString konto, qint64 uid, QString title, QString text,
                                                       std::optional<QString> project)
{
    CalloutRequests* callouts = CalloutDoor::requests(m_store);
    if (!callouts)
        co_return std::nullopt;
    QCoro::Task<std::optional<QUuid>> storing = callouts->capture().storeCallout(
        MailHandover::callout(konto, uid, title, text, project, dates::now()));
    co_return co_await storing;
}

void MailStore::newTodoFromMail(const mail::MailVorschlag& proposal)
{
    TodoStore* todos = m_store.findSlice<TodoStore>();
    if (!todos)
        return;
    const QString id = proposal.id();
    const auto check = m_state.todoChecks.constFind(id);
    const auto finding = m_state.secretFindings.constFind(id);
    TodoSheetRequest request;
    request.todo = MailHandover::todo(proposal, check != m_state.todoChecks.cend() ? &*check : nullptr,
                                      finding != m_state.secretFindings.cend() ? &*finding : nullptr,
                                      projectGuess(proposal.kopf.betreff, QString()), dates::now());
    request.isNew = true;
    todos->setTodoSheet(std::move(request));
}

QCoro::Task<QString> MailStore::keyPoints(QString konto, mail::MailVolltext mail)
{
    const std::shared_ptr<AIProvider> provider = mailProvider(konto, &mail);
    const std::function<QString()> asking = [provider, prompt = MailNote::keyPointsPrompt(mail.betreff, mail.text),
                                             model = ScanStore::modelFor(m_store.state().config, false),
                                             stop = m_stop.get_token()] {
        return provider->complete(prompt, model, stop);
    };
    const QString answer = co_await runOnIoPool(asking);
    co_return answer.trimmed();
}

QCoro::Task<QString> MailStore::saveToNotes(QString konto, qint64 uid, QString title, QString points, QString check,
                                            std::optional<QString> project)
{
    const std::optional<MailSettings::Account> found = account(konto);
    if (!found || !found->actionsAllowed)
        throw MailRefusal(QStringLiteral("Saving is off for this account. Settings › Mail."));
    const std::optional<QString> root = vaultRoot();
    if (!root)
        throw MailRefusal(QStringLiteral("No Merkwarte on this computer."));
    const QString note = MailNote::text(konto + u':' + QString::number(uid), title, points, check,
                                        vaultProjectLine(project), dates::now());
    const std::function<Result<QString>()> writing = [note, title, folder = *root] {
        return MailNote::write(note, title, folder);
    };
    const Result<QString> written = co_await runOnIoPool(writing);
    if (!written.ok())
        throw std::runtime_error(written.error().toStdString());
    co_return written.value();
}

QCoro::Task<> MailStore::checkMailTodos(std::vector<MailTodoItem> items)
{
    const MailSettings& current = settings();
    if (items.size() > std::size_t(MailTodoAI::maxMails))
        items.resize(std::size_t(MailTodoAI::maxMails));
    std::vector<MailTodoItem> kept;
    for (const MailTodoItem& item : items) {
        const auto proposal = std::find_if(m_state.proposals.begin(), m_state.proposals.end(),
                                           [&item](const mail::MailVorschlag& p) { return p.kopf.id() == item.id; });
        if (proposal == m_state.proposals.end())
            continue;
        const auto known = std::find_if(
            current.accounts.begin(), current.accounts.end(),
            [&](const MailSettings::Account& a) { return a.konto == proposal->kopf.konto; });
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
    std::vector<std::pair<QString, QString>> mails;
    for (const MailTodoItem& item : kept)
        mails.emplace_back(item.subject, item.text);
    const std::function<QString()> asking =
        [provider, prompt = MailTodoAI::prompt(mails), model = ScanStore::modelFor(m_store.state().config, false),
         stop = m_stop.get_token()] { return provider->complete(prompt, model, stop); };
    QPointer self(this);
    const QString answer = co_await runOnIoPool(asking);
    if (!self)
        co_return;
    const QMap<int, MailTodoCheck> checks = MailTodoAI::parse(answer, int(kept.size()));
    if (checks.isEmpty())
        throw MailRefusal(UnreadableAnswer::text());
    for (auto it = checks.begin(); it != checks.end(); ++it)
        m_state.todoChecks.insert(kept[std::size_t(it.key())].id, it.value());
    Q_EMIT proposalsChanged();
}

QCoro::Task<MailCheck> MailStore::verifyMail(QString konto, mail::MailVolltext mail)
{
    const std::shared_ptr<AIProvider> provider = mailProvider(konto, &mail);
    const QString model = ScanStore::modelFor(m_store.state().config, false);
    const std::function<QString()> listing =
        [provider, model, prompt = MailVerify::claimsPrompt(mail.betreff, mail.text), stop = m_stop.get_token()] {
            return provider->complete(prompt, model, stop);
        };
    QPointer self(this);
    const std::optional<QList<MailClaim>> listed = MailVerify::parseClaims(co_await runOnIoPool(listing));
    if (!self)
        throw Cancelled();
    if (!listed)
        throw MailRefusal(UnreadableAnswer::text());
    const QList<MailClaim>& claims = *listed;
    if (claims.isEmpty())
        co_return MailCheck{claims, {}};
    const std::function<QList<QList<MailVaultHit>>()> looking = [claims, root = vaultRoot()] {
        QList<QList<MailVaultHit>> hits;
        const std::vector<MailVerify::VaultFile> files = root ? MailVerify::loadVault(*root)
                                                              : std::vector<MailVerify::VaultFile>();
        for (const MailClaim& claim : claims)
            hits.append(MailVerify::search(claim.claim + u' ' + claim.search, files, MailVerify::hitsPerClaim));
        return hits;
    };
    const QList<QList<MailVaultHit>> hits = co_await runOnIoPool(looking);
    if (!self)
        throw Cancelled();
    if (std::all_of(hits.begin(), hits.end(), [](const QList<MailVaultHit>& each) { return each.isEmpty(); }))
        co_return MailCheck{claims, MailVerify::parseChecks(QString(), claims, hits)};
    const std::function<QString()> comparing = [provider, model, prompt = MailVerify::comparePrompt(claims, hits),
                                                stop = m_stop.get_token()] {
        return provider->complete(prompt, model, stop);
    };
    const QString answer = co_await runOnIoPool(comparing);
    co_return MailCheck{claims, MailVerify::parseChecks(answer, claims, hits)};
}

QCoro::Task<QList<MailWebFinding>> MailStore::verifyMailOnWeb(QString konto, QList<MailClaim> claims)
{
    const std::shared_ptr<AIProvider> provider = mailProvider(konto, nullptr);
    if (!provider->searchesWeb())
        throw MailRefusal(QStringLiteral("This AI provider cannot search the web."));
    const std::function<QString()> searching =
        [provider, prompt = MailVerify::webPrompt(claims), model = ScanStore::modelFor(m_store.state().config, false),
         stop = m_stop.get_token()] { return provider->research(prompt, model, stop); };
    const QString answer = co_await runOnIoPool(searching);
    co_return MailVerify::parseWeb(answer, claims);
}

std::optional<QString> MailStore::vaultRoot() const
{
    return VaultSync::vaultRoot(m_store.state().config);
}

void MailStore::setPendingCheck(const QString& id, const QString& section)
{
    if (section.isEmpty())
        m_state.pendingCheck.remove(id);
    else
        m_state.pendingCheck.insert(id, section);
}

void MailStore::setPendingDraft(const QString& id, const QString& text)
{
    if (text.isEmpty())
        m_state.pendingDraft.remove(id);
    else
        m_state.pendingDraft.insert(id, text);
}

std::optional<QString> MailStore::vaultProjectLine(const std::optional<QString>& project) const
{
    if (!project)
        return std::nullopt;
    const CalloutInbox* callouts = ProjectReadModel::calloutInbox(m_store);
    const std::optional<QString> notePath = callouts ? callouts->facts().vaultNotePath(*project) : std::nullopt;
    const QString name = ProjectNames::of(m_store.state().cachedFolders, *project);
    return MailNote::projectLine(name, notePath);
}

} // namespace tavrin
