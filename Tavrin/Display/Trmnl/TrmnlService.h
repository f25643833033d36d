#pragma once

// The display push: 20 s after start(), then in a loop, a push when the display settings say so,
// then a wait of 900 s, or less when an appointment the display shows is about to begin (its
// start plus 5 s, kept between 120 s and 900 s), so the display drops it soon after it starts.
// The waits count the time the machine sleeps. send() pushes once whether the loop pushes or not
// (the settings pane's "Send Now"); a push asked for while one runs is dropped. A store slice on
// the GUI thread; the blocking reads run on the I/O pool, one after another.

#include "Tavrin/Display/AgendaReading.h"
#include "Tavrin/Display/DisplayOrders.h"
#include "Tavrin/Display/Trmnl/TrmnlEndpoint.h"
#include "Tavrin/Display/Trmnl/TrmnlFields.h"
#include "Tavrin/Display/Trmnl/TrmnlTransport.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class SuspendAwareWait;
class WibbeltStore;

class TrmnlService final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrmnlService)

public:
    // What a push reaches outside the service; tests replace them.
    struct Peers {
        std::function<QDateTime()> now;
        // Calls `due` once `duration` has passed on a clock that counts sleep; a later call
        // replaces the wait.
        std::function<void(std::chrono::milliseconds duration, std::function<void()> due)> wait;
        std::function<std::optional<TrmnlEndpoint>()> endpoint;
        // Why there is no endpoint, said when a push is asked for all the same.
        std::function<QString()> refusal;
        // Blocking (run on the I/O pool): the stored webhook, Claude's and Codex's limits, the agenda.
        std::function<std::optional<QString>()> readWebhook;
        std::function<TrmnlFields::LimitPair(const QDateTime& now)> readLimits;
        std::function<bool()> calendarAllowed;
        // The user's own addresses (the mail accounts', read when the agenda is read) leave out
        // what the user declined.
        std::function<AgendaReading(const QDateTime& now, const QStringList& ownAddresses)> readAgenda;
        std::function<QCoro::Task<TrmnlOutcome>(QString url, QMap<QString, QString> fields, TrmnlEndpoint endpoint)>
            post;
    };

    static inline constexpr std::chrono::milliseconds firstWait{20000};
    static inline constexpr std::chrono::milliseconds longestWait{900000};
    static inline constexpr std::chrono::milliseconds shortestWait{120000};

    explicit TrmnlService(WibbeltStore& store, QObject* parent = nullptr);
    ~TrmnlService() override;

    Peers& peers() { return m_peers; }
    // What the display asks of the features it shows; the application fills them.
    DisplayOrders& orders() { return m_orders; }

    // Starts the loop anew (20 s first); nothing runs when this instance may not push.
    void start();
    // One push now; its outcome lands in lastSent() or error().
    QCoro::Task<> send();

    // The settings pane's keychain and calendar work, run on the I/O pool: whether a webhook is
    // stored, storing and removing it, and the appointments to show at `now` with the notes of
    // what was left out.
    QCoro::Task<bool> hasWebhook();
    QCoro::Task<bool> saveWebhook(QString text);
    QCoro::Task<bool> removeWebhook();
    QCoro::Task<AgendaReading> upcoming(QDateTime now);

    std::optional<QDateTime> lastSent() const { return m_lastSent; }
    std::optional<QString> error() const { return m_error; }
    bool sending() const { return m_sending; }
    bool looping() const { return m_looping; }

    // The wait after a push: until the first shown appointment's start plus 5 s, kept between
    // 120 s and 900 s; 900 s when none lies ahead.
    static std::chrono::milliseconds nextWait(const std::optional<QDateTime>& firstShownStart, const QDateTime& now);

    static QString testInstanceMessage();
    static QString noWebhookMessage();
    static QString sendFailedMessage();

Q_SIGNALS:
    // lastSent(), error() or sending() changed.
    void stateChanged();

private:
    // A wait of the loop is over: push when the settings say so, then wait again.
    void wake(quint64 generation);
    QCoro::Task<> pushThenWait(quint64 generation);
    void waitFor(std::chrono::milliseconds duration, quint64 generation);
    QCoro::Task<> push(TrmnlEndpoint endpoint);
    void setError(std::optional<QString> error);
    void setSending(bool sending);

    WibbeltStore& m_store;
    SuspendAwareWait* m_wait;
    std::function<void()> m_due;
    Peers m_peers;
    DisplayOrders m_orders;
    std::optional<QDateTime> m_lastSent;
    std::optional<QString> m_error;
    bool m_sending = false;
    bool m_looping = false;
    std::optional<QDateTime> m_firstShownStart;
    quint64 m_generation = 0;
};

} // namespace tavrin
