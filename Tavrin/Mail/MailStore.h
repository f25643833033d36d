#pragma once

// Mail in the store: the Inbox headers of every account, read side by side on the I/O pool,
// the header cache the coding agents read for accounts whose agents switch is on, the to-do
// proposals drawn from the headers, and the Gmail search. Passwords are read only to hand them
// to the mail library and are never kept, logged or shown.

#include "MailKit/KontoStand.h"
#include "MailKit/MailProfile.h"
#include "MailKit/MailZugang.h"
#include "Tavrin/Config/MailSettings.h"
#include "Tavrin/Mail/MailState.h"
#include "Tavrin/Mail/MailStoreSetup.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCoro/QCoroTask>
#include <QObject>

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

    explicit MailStore(WibbeltStore& store, MailStoreSetup setup = MailStoreSetup::standard(),
                       QObject* parent = nullptr);
    ~MailStore() override;

    const MailState& state() const { return m_state; }
    const MailStoreSetup& setup() const { return m_setup; }

    // The configured accounts while mail is on; none while it is off.
    std::vector<MailSettings::Account> accounts() const;
    std::optional<MailSettings::Account> account(const QString& konto) const;
    mail::MailProfile profile() const;

    // Reads the Inbox headers of every account again; a call while a read runs asks for
    // exactly one more read once it ends.
    QCoro::Task<> refresh();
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

Q_SIGNALS:
    // The headers, the overview, the proposals, whether a read runs, when and how it went.
    void headersChanged();
    // The hits, the search's problem or whether a search runs.
    void searchChanged();
    // The sort plan.
    void planChanged();

private:
    struct Outcome;

    // The access data of the accounts whose password can be read, in account order.
    QCoro::Task<std::vector<mail::MailZugang>> zugaenge(std::vector<MailSettings::Account> accounts);
    QCoro::Task<> readAccounts(std::vector<MailSettings::Account> accounts);
    QCoro::Task<mail::MailOverview> overviewOf(std::vector<mail::MailKopf> koepfe);
    QCoro::Task<> writeCaches(std::vector<mail::KontoStand> staende);
    void setKoepfe(std::vector<mail::MailKopf> koepfe);
    void rebuildProposals();
    bool isCurrent(const QString& konto) const;

    WibbeltStore& m_store;
    MailStoreSetup m_setup;
    MailState m_state;
    std::stop_source m_stop;
    bool m_didLoadCache = false;
    bool m_readAgain = false;
    qint64 m_searchNumber = 0;
};

} // namespace tavrin
