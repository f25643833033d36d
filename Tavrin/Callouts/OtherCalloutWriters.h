#pragma once

// Agents add and change callouts through the MCP server, which writes the same database file
// from its own process. Nothing tells this program, so the file's data version is looked at
// now and then; when another program committed since, the callouts are read again. Its own
// writes do not count. GUI thread; the database is read on the I/O pool.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

class FindStore;

class OtherCalloutWriters final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OtherCalloutWriters)

public:
    static constexpr std::chrono::milliseconds defaultInterval{2000};

    OtherCalloutWriters(std::shared_ptr<FindStore> finds, std::function<QCoro::Task<>()> reload,
                        QObject* parent = nullptr);

    void start(std::chrono::milliseconds interval = defaultInterval);

private:
    QCoro::Task<> check();

    std::shared_ptr<FindStore> m_finds;
    std::function<QCoro::Task<>()> m_reload;
    QTimer m_timer;
    std::optional<qint64> m_seen;
    bool m_checking = false;
};

} // namespace tavrin
