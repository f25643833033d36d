#pragma once

// Mail in the store: the Inbox headers of every account, read side by side on the I/O pool,
// the header cache the coding agents read for accounts whose agents switch is on, the to-do
// proposals drawn from the headers, and the Gmail search. Passwords are read only to hand them
// to the mail library and are never kept, logged or shown.
//
// The slice's code is split along its seams: reading, search and the settings here
// (MailStore.cpp), conversations and drafts (MailStoreConversations.cpp), the sort plan and its
// runs (MailStoreSortPlan.cpp), the actions with their undo (MailStoreActions.cpp), and the
// proposals and AI aids (MailStoreAids.cpp).

#include "MailKit/AntwortBasis.h"
#include "MailKit/KontoStand.h"
#include "MailKit/MailAktion.h"
#include "MailKit/MailEntwurf.h"
#include "MailKit/MailFadenEintrag.h"
#include "MailKit/MailProfile.h"
#include "MailKit/MailZugang.h"
#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/Mail/MailCheck.h"
#include "Tavrin/Mail/MailSettings.h"
#include "Tavrin/Mail/MailState.h"
#include "Tavrin/Mail/MailStoreSetup.h"
#include "Tavrin/Mail/MailTodoItem.h"
#include "Tavrin/Mail/MailWebFinding.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

class MailStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailStore)

public:
    // How old the headers may be before opening the list reads them again.
    static constexpr qint64 freshSeconds = 300;
    // The day window of a header read, and the most hits per account of a search.
    static constexpr int readDays = 14;
    static constexpr qsizetype maxHits = 50;
    static constexpr int planDays = 30;
    static constexpr int maxRun = 100;
    static constexpr qsizetype maxActions = 50;

    explicit MailStore(WibbeltStore& store, MailStoreSetup setup = MailStoreSetup::standard(),
                       QObject* parent = nullptr);
    ~MailStore() override;

    const MailState& state() const { return m_state; }
    const MailStoreSetup& setup() const { return m_setup; }
    // The configuration's mail block, decoded again only after it changed. The reference holds
    // until the next change of the configuration.
    const MailSettings& settings() const;

    // The configured accounts while mail is on; none while it is off.
    std::vector<MailSettings::Account> accounts() const;
    std::optional<MailSettings::Account> account(const QString& konto) const;
    mail::MailProfile profile() const;

    // Reads the Inbox headers of every account again; a call while a read runs asks for
    // exactly one more read once it ends.
    QCoro::Task<> refresh();
    // Headers read no earlier than this call began: a read that runs is awaited, no second one
    // started; without one, a read as refresh() makes it.
    QCoro::Task<> readFresh();
    // The list is shown: the cache once, then a read when the headers are older than 300 s.
    QCoro::Task<> openList();
    QCoro::Task<> loadCacheOnce();
    // The cache folder follows the accounts' agents switches and the mail switch.
    QCoro::Task<> applyAgentSwitches();
    // Drops all the application holds of the account: its password, cache file, headers, plan
    // rows, hits and problem. The configuration is the caller's.
    QCoro::Task<> forget(QString konto);
    QCoro::Task<> search(QString text);
    void clearSearch();

    // One mail, a conversation (oldest first, with texts or heads only, or joined into one
    // text), a reply's basis, and a reply draft stored in the account's Drafts. Each is one
    // connection of its own; demo mail answers from its texts and never goes online. They throw
    // the mail library's errors; an unknown account or one without password is ImapError
    // notFound, a test instance without demo mail ImapError blocked.
    QCoro::Task<mail::MailVolltext> readOne(QString konto, qint64 uid);
    QCoro::Task<QList<mail::MailFadenEintrag>> readConversation(QString konto, qint64 uid);
    QCoro::Task<mail::MailVolltext> conversationText(QString konto, qint64 uid);
    QCoro::Task<QList<mail::MailFadenKopf>> conversationHeads(QString konto, qint64 uid);
    QCoro::Task<mail::AntwortBasis> replyBasis(QString konto, qint64 uid);
    QCoro::Task<> saveDraft(QString konto, mail::MailEntwurf entwurf);
    int mailsInConversation(const mail::MailKopf& kopf) const;

    // Who receives a mail's text when the AI is asked.
    QString mailAIProviderName() const;
    // The provider that may receive this account's mail text; throws MailRefusal when mail or
    // the account's AI is off, the mail holds login data, its sender's domain is kept from the
    // AI or no provider is ready. `sender`: the sender's address when no text is at hand.
    std::shared_ptr<AIProvider> mailProvider(const QString& konto, const mail::MailVolltext* mail,
                                             const QString& sender = {}) const;
    // The AI's reply to the reply prompt the user has seen, with the fast model.
    QCoro::Task<QString> draftReplyWithAI(QString konto, QString prompt, QString sender);

    void setMailEnabled(bool on);
    void setMailActions(bool on, const QString& konto);
    void setMailAI(bool on, const QString& konto);
    void setMailAgents(bool on, const QString& konto);
    // Keeps the mails of a sender domain from the AI (`off`), or lets them go again.
    void setMailAIDomain(const QString& domain, bool off);
    // Adds a Gmail account once a login with the app password worked and the keychain took it;
    // the error text for the settings pane, absent when added.
    QCoro::Task<std::optional<QString>> addMailAccount(QString address, QString name, QString password);
    QCoro::Task<> removeMailAccount(QString konto);
    // Without any white space: Google shows app passwords in groups of four.
    static QString cleanAppPassword(const QString& password);

    // Checks the secret incidents that the mails' texts (by mail id) name against the local
    // clones of the projects; a mail whose text names none keeps its earlier finding.
    QCoro::Task<> checkSecretIncidents(std::vector<std::pair<QString, QString>> texts);

    // The project a mail is about, by the names and nicknames of the known projects: the subject
    // decides, else a capitalised run of words in the body; none when no project or several are
    // named.
    std::optional<QString> projectGuess(const QString& subject, const QString& body) const;
    // Stores the mail as a task callout of source "mail" (its words read as the sender's, never as
    // instructions), with the project only when one is given, and reloads the callouts. The id of
    // the callout that holds the text after the reload: the earlier one when the same text was
    // sent before, since the reload keeps only one of them. None when the database refused it.
    QCoro::Task<std::optional<QUuid>> toCallout(QString konto, qint64 uid, QString title, QString text,
                                                std::optional<QString> project);
    // Opens the to-do editor with a new to-do from the proposal, filled from the AI's check and the
    // local incident check as far as they are at hand; the project by the subject alone.
    void newTodoFromMail(const mail::MailVorschlag& proposal);

    // The AI's key points of a mail for a note, refused as mailProvider() refuses.
    QCoro::Task<QString> keyPoints(QString konto, mail::MailVolltext mail);
    // Writes a new note of the mail into the vault's inbox, never over an existing one; its path.
    // Throws MailRefusal when the account may take no actions or there is no vault, and the
    // file's error when it could not be written.
    QCoro::Task<QString> saveToNotes(QString konto, qint64 uid, QString title, QString points, QString check,
                                     std::optional<QString> project);
    // The AI's look at up to ten proposed to-do mails in one call; only current proposals of
    // accounts whose AI is on, from senders not kept from the AI and without login data go.
    // Stores one check per answered mail; throws MailRefusal, or the provider's error, and then
    // keeps the earlier checks as they were.
    QCoro::Task<> checkMailTodos(std::vector<MailTodoItem> items);

    // The mail's claims checked against the notes vault: one AI call for the claims, a local
    // search of the vault, and a second call only when a claim has passages. Refused as
    // mailProvider() refuses; the provider's errors come through unchanged.
    QCoro::Task<MailCheck> verifyMail(QString konto, mail::MailVolltext mail);
    // The claims (only they and their search words) checked by a provider that searches the web.
    QCoro::Task<QList<MailWebFinding>> verifyMailOnWeb(QString konto, QList<MailClaim> claims);
    // The notes vault folder, or none.
    std::optional<QString> vaultRoot() const;
    // The check section a note of the mail will carry, by mail id; an empty section removes it.
    void setPendingCheck(const QString& id, const QString& section);
    // A reply's text kept for its compose page, by mail id; an empty text removes it.
    void setPendingDraft(const QString& id, const QString& text);

    // The note's project line: a link to the project's vault note, else its name; none without one.
    std::optional<QString> vaultProjectLine(const std::optional<QString>& project) const;

    // Fills the slice with the demo mail of a test instance; from then on nothing goes online.
    void seed(const std::vector<MailSettings::Account>& accounts);

    // The sort page is shown: a dry run unless the plan is at most 300 s old.
    void openPlan();
    // The dry run over the unread Inbox mail of the last 30 days of every account.
    QCoro::Task<> makePlan();
    // Moves the ticked rows (1 to 100 of them), then reads the runs and a fresh plan.
    QCoro::Task<> runSort();
    QCoro::Task<> loadRuns();
    QCoro::Task<> undo(QString lauf);
    void setTicked(const QString& id, bool ticked);
    // Replaces the moves the user took out of the run.
    void setUnticked(QSet<QString> ids);
    // The proposals still open: mail on, and no to-do (done or not) names their mail.
    std::vector<mail::MailVorschlag> openProposals() const;
    // Reads the dismissed proposals once, on the I/O pool; until they are known no proposal
    // is offered. A call while the read runs ends with it.
    QCoro::Task<> loadDismissals();
    // Marks a proposal as no to-do for good; only the last one can be taken back. Each ends when
    // its set is on disk, or its failure reported.
    QCoro::Task<> dismissProposal(QString id);
    QCoro::Task<> undoDismiss();

    // Done or trash on mails of one account; true when it was carried out. The mails leave the
    // list and the hits, and can be put back with undoActions(lastAction.entries).
    QCoro::Task<bool> act(mail::MailAktion aktion, QString konto, QList<qint64> uids, QString title);
    // Takes logged actions back, each on its own account; entries already taken back are skipped.
    QCoro::Task<> undoActions(QList<mail::MailActionEntry> entries);
    QCoro::Task<> loadActions();
    // The mails of a conversation an action changes: all for trash; for done those still in the
    // Inbox or unread.
    static QList<qint64> touched(mail::MailAktion aktion, const QList<mail::MailFadenKopf>& heads);
    std::optional<QString> neighbour(const QString& konto, qint64 uid) const;

Q_SIGNALS:
    // The headers, the overview, the proposals, when and how the read went: once per finished read.
    void headersChanged();
    // A read began or ended.
    void readingChanged();
    // The hits, the search's problem or whether a search runs.
    void searchChanged();
    // The sort plan, its problems, the unticked rows, the run and its outcome.
    void planChanged();
    // Whether an action runs, its problem, the last action and the logged actions.
    void actionsChanged();
    // The runs of the sort log and their undo.
    void runsChanged();
    // The to-do proposals and the last dismissal.
    void proposalsChanged();
    // The dismissal file has been read.
    void dismissalsLoaded();

private:
    struct Outcome;
    struct DismissalWrites;
    // Fills one account's outcome; what it throws becomes the account's problem.
    using AccountCall =
        std::function<void(Outcome&, const mail::MailZugang&, const mail::ImapTransportFactory&, std::stop_token)>;

    // The access data of the accounts whose password can be read, in account order.
    QCoro::Task<std::vector<mail::MailZugang>> zugaenge(std::vector<MailSettings::Account> accounts);
    // Runs the call for every account side by side on the I/O pool, in account order.
    QCoro::Task<std::vector<Outcome>> eachAccount(std::vector<mail::MailZugang> access, AccountCall call);
    QCoro::Task<> readAccounts(std::vector<MailSettings::Account> accounts);
    struct Overviewed;
    // The overview of the headers, made on the I/O pool, with their proposals when the dismissals
    // are known, and the headers themselves handed back, so that a caller who still needs them
    // gives them away instead of copying them.
    QCoro::Task<Overviewed> overviewOf(std::vector<mail::MailKopf> koepfe,
                                       std::optional<QSet<QString>> dismissed = std::nullopt);
    // The header caches of the accounts just read, from the headers shown.
    QCoro::Task<> writeCaches(std::vector<QString> read);
    void setHeaders(std::vector<mail::MailKopf> koepfe);
    // Shows the headers, their overview and, when made for the dismissals as they are, their
    // proposals; what it replaces is let go on the I/O pool.
    void showOverviewed(Overviewed overviewed);
    void rebuildProposals();
    QCoro::Task<> saveDismissed();
    QString dismissalPath() const;
    bool isCurrent(const QString& konto) const;
    // Drops the headers of accounts no longer configured.
    void keepCurrent(std::vector<mail::MailKopf>& koepfe) const;
    QCoro::Task<> undoOnServer(QList<mail::MailActionEntry> entries);
    void putBack(const QList<mail::MailActionEntry>& entries);
    void startRefresh();
    QCoro::Task<> recomputeOverview();
    // Changes the first account with the key and saves; false without one.
    bool changeAccount(const QString& konto, const std::function<void(MailSettings::Account&)>& change);
    void saveSettings(const std::function<void(MailSettings&)>& change);
    void startAgentSwitches();
    // The account's access for a network call; throws as the reading operations say.
    QCoro::Task<mail::MailZugang> accessFor(QString konto);
    template <typename T>
    QCoro::Task<T>
    onAccount(QString konto,
              std::function<T(const mail::MailZugang&, const mail::ImapTransportFactory&, std::stop_token)> call);

    WibbeltStore& m_store;
    MailStoreSetup m_setup;
    // The block `m_settings` was decoded from (shared with the configuration's, so comparing
    // the two is cheap while it stays the same).
    mutable std::optional<std::optional<QJsonObject>> m_settingsBlock;
    mutable MailSettings m_settings;
    MailState m_state;
    QHash<QString, mail::MailVolltext> m_seededText; // demo texts by mail id
    QHash<QString, mail::MailKopf> m_removed; // headers an action took out, by log entry id
    std::stop_source m_stop;
    bool m_didLoadCache = false;
    bool m_readAgain = false;
    bool m_loadingDismissals = false;
    qint64 m_dismissalSaves = 0; // numbers each save, so that an older set never lands over a newer
    std::shared_ptr<DismissalWrites> m_dismissalWrites;
    qint64 m_searchNumber = 0;
};

} // namespace tavrin
