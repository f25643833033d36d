#pragma once

// One WebSocket connection to the tester service while the link is wanted: it greets the
// service, answers its snapshot and action requests one at a time in the order they came, and
// reconnects after growing pauses when the connection cannot be made or breaks. It knows nothing
// of the kit or the screen: where the address comes from, the greeting, the snapshot and the
// action are handed in. Only wss addresses are opened (plain ws to loopback only).
//
// GUI thread only. Every attempt and every stop advances the generation; a slot or a
// continuation of an older generation does nothing.

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

class QWebSocket;

namespace tavrin::quillon {

struct QVNLiveFrame;

class QVNLiveLink final : public QObject {
    Q_OBJECT
public:
    enum class Status { off, connecting, connected };
    Q_ENUM(Status)

    struct Services {
        std::function<QCoro::Task<QUrl>()> openChannel;
        std::function<QCoro::Task<QJsonObject>()> hello;
        std::function<QCoro::Task<QJsonObject>()> capture;
        std::function<QCoro::Task<QJsonObject>(QJsonObject)> act;
        // Seconds to wait before the attempt after `failures` failures in a row; absent: the default.
        std::function<double(int)> backoff;
        // How the link waits; absent: the system's timer.
        std::function<QCoro::Task<>(std::chrono::milliseconds)> pause;
        // Run on every good connection (warms up text recognition); may be absent.
        std::function<void()> onConnected;
    };

    explicit QVNLiveLink(Services services, QObject* parent = nullptr);
    ~QVNLiveLink() override;

    Status status() const { return m_status; }
    // Frames received and not yet taken up for an answer.
    std::size_t waiting() const { return m_received.size(); }
    void start();
    void stop();

    // 2, 4, 8, 16, then 30 seconds.
    static double defaultBackoff(int failures);

Q_SIGNALS:
    void statusChanged(tavrin::quillon::QVNLiveLink::Status status);

private:
    QCoro::Task<> connectAttempt();
    void openSocket(qint64 generation, const QUrl& address);
    QCoro::Task<> greet(qint64 generation);
    void onMessage(qint64 generation, const QByteArray& bytes);
    void onLost(qint64 generation, const QString& error);
    QCoro::Task<> answerQueued(qint64 generation);
    QCoro::Task<QString> answer(QVNLiveFrame frame);
    QCoro::Task<> retryLater(qint64 ticket, std::chrono::milliseconds delay);
    void failed(const QString& error);
    void dropped();
    void close();
    void setStatus(Status status);

    Services m_services;
    Status m_status = Status::off;
    std::unique_ptr<QWebSocket, void (*)(QWebSocket*)> m_socket;
    bool m_wanted = false;
    bool m_greeted = false;
    bool m_answering = false;
    int m_failures = 0;
    qint64 m_generation = 0;
    qint64 m_retryTicket = 0;
    std::deque<QByteArray> m_received;
    // The snapshot requests among m_received: an older one is answered as replaced, not taken.
    int m_queuedSnapshots = 0;
};

} // namespace tavrin::quillon
