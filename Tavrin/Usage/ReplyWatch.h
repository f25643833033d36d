#pragma once

// How long a session page keeps looking for a session's reply: 45 passes, four seconds apart
// (three minutes), then it stops for good until the page is opened again. The page decides in
// each pass whether there is anything to read (only while a message to the session is on record).

#include <QObject>
#include <QTimer>

#include <chrono>

namespace tavrin {

class ReplyWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReplyWatch)

public:
    static constexpr int passes = 45;
    static constexpr std::chrono::milliseconds defaultInterval{4000};

    explicit ReplyWatch(std::chrono::milliseconds interval = defaultInterval, QObject* parent = nullptr);

    // Starts over with a fresh count of passes.
    void start();
    int passesLeft() const { return m_left; }

Q_SIGNALS:
    void pass();

private:
    void tick();

    QTimer m_timer;
    int m_left = 0;
};

} // namespace tavrin
