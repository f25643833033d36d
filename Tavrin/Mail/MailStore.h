#pragma once

// Mail in the store: the Inbox headers of every account, read side by side on the I/O pool,
// the header cache the coding agents read for accounts whose agents switch is on, the to-do
// proposals drawn from the headers, and the Gmail search. Passwords are read only to hand them
// to the mail library and are never kept, logged or shown.
//
// Reading, search, the settings (MailStore.cpp) and the to-do proposals with their dismissals
// (MailStoreProposals.cpp) are the slice's own; it owns parts, each a class of its own: the
// conversations and drafts (conversations()), the sort plan and its runs (sortPlan()), the
// actions with their undo (actions()), and the AI aids, callouts, to-dos and notes (aids()).
// Each part keeps its own section of the state and is handed the rest to read, the accounts
// (MailAccountCalls) and what it changes beyond its section; the slice tells on its signals.

#include "MailKit/KontoStand.h"
#include "MailKit/MailProfile.h"
#include "MailKit/MailZugang.h"
#include "Tavrin/Mail/MailAccountCalls.h"
#include "Tavrin/Mail/MailSettings.h"
#include "Tavrin/Mail/MailState.h"
#include "Tavrin/Mail/MailStoreActions.h"
#include "Tavrin/Mail/MailStoreAids.h"
#include "Tavrin/Mail/MailStoreConversations.h"
#include "Tavrin/Mail/MailStoreSetup.h"
#include "Tavrin/Mail/MailStoreSortPlan.h"
#include "Tavrin/ReadModel/MailSource.h"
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

class MailStore final : public QObject, public MailSource {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailStore)

public:
    // How old the headers may be before opening the list reads them again.
    static constexpr qint64 freshSeconds = 300;
    // The day window of a header read, and the most hits per account of a search.
    static constexpr int readDays = 14;
    static constexpr qsizetype maxHits = 50;
    static constexpr int planDays = MailStoreSortPlan::planDays;
    static constexpr int maxRun = MailStoreSortPlan::maxRun;
    static constexpr qsizetype maxActions = MailStoreActions::maxActions;

    explicit MailStore(WibbeltStore& store, MailStoreSetup setup = MailStoreSetup::standard(),
                       QObject* parent = nullptr);
    ~MailStore() override;

    const MailState& state() const { return m_state; }
    const MailStoreSetup& setup() const { return m_setup; }
    // The configuration's mail block, decoded again only after it changed. The reference holds
    // until the next change of the configuration.
    const MailSettings& settings() const;
    // Whether mail is on and the accounts' own addresses, from the settings as they are now: what
    // the other features read of mail (MailSource).
    MailReading mailReading() const override;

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

    // Fills the slice with the demo mail of a test instance; from then on nothing goes online.
    void seed(const std::vector<MailSettings::Account>& accounts);

    // The proposals still open: mail on, and no to-do (done or not) names their mail.
    std::vector<mail::MailVorschlag> openProposals() const;
    // Reads the dismissed proposals once, on the I/O pool; until they are known no proposal
    // is offered. A call while the read runs ends with it.
    QCoro::Task<> loadDismissals();
    // Marks a proposal as no to-do for good; only the last one can be taken back. Each ends when
    // its set is on disk, or its failure reported.
    QCoro::Task<> dismissProposal(QString id);
    QCoro::Task<> undoDismiss();

    // The parts the slice owns, each reached through it.
    MailStoreConversations& conversations() const { return m_conversations; }
    MailStoreSortPlan& sortPlan() const { return m_sortPlan; }
    MailStoreActions& actions() const { return m_actions; }
    MailStoreAids& aids() const { return m_aids; }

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
    using Outcome = MailAccountOutcome;
    using AccountCall = MailAccountCalls::AccountCall;
    struct DismissalWrites;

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
    void startRefresh();
    QCoro::Task<> recomputeOverview();
    // Changes the first account with the key and saves; false without one.
    bool changeAccount(const QString& konto, const std::function<void(MailSettings::Account&)>& change);
    void saveSettings(const std::function<void(MailSettings&)>& change);
    void startAgentSwitches();
    // What an action changes of the headers, the hits, the overview and the plan.
    MailActionEffects actionEffects();

    WibbeltStore& m_store;
    MailStoreSetup m_setup;
    // The block `m_settings` was decoded from (shared with the configuration's, so comparing
    // the two is cheap while it stays the same).
    mutable std::optional<std::optional<QJsonObject>> m_settingsBlock;
    mutable MailSettings m_settings;
    MailState m_state;
    std::stop_source m_stop;
    MailAccountCalls m_calls{m_setup, [this]() -> const MailSettings& { return settings(); },
                             [this] { return m_store.now(); }, m_stop.get_token()};
    bool m_didLoadCache = false;
    bool m_readAgain = false;
    bool m_loadingDismissals = false;
    qint64 m_dismissalSaves = 0; // numbers each save, so that an older set never lands over a newer
    std::shared_ptr<DismissalWrites> m_dismissalWrites;
    qint64 m_searchNumber = 0;
    // Last, so that they go before what they reach of the slice.
    mutable MailStoreConversations m_conversations{m_state, m_calls};
    mutable MailStoreSortPlan m_sortPlan{m_state, m_state, m_calls};
    mutable MailStoreActions m_actions{m_state, m_state, m_calls, actionEffects()};
    mutable MailStoreAids m_aids{m_state, m_state, m_calls, m_store};
};

} // namespace tavrin
