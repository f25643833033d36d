#pragma once

// The desktop's requests to end the program: SIGTERM (a logout, a shutdown, `kill`), SIGINT
// (Ctrl+C in the terminal that started it) and SIGHUP (that terminal closed). Each quits as
// Ctrl+Q does, through the event loop, so that what the quit runs happens: the beta kit's
// session end, the stop of the work under way, the token history's last reads written. The
// handler only notes the signal in a pipe, which a socket notifier on this
// object's thread reads. A second signal of a kind already noted takes its default action and
// ends the program at once: the way out when the quit hangs or the event loop no longer turns.
// One instance at a time; the handling before it comes back when it goes.

#include "common/FileDescriptor.h"

#include <QObject>

#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace tavrin {

class QuitSignals final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuitSignals)

public:
    static constexpr std::array<int, 3> handled{SIGTERM, SIGINT, SIGHUP};

    // `quit` runs on this object's thread for each signal noted, with its number.
    explicit QuitSignals(std::function<void(int signal)> quit, QObject* parent = nullptr);
    ~QuitSignals() override;

    // "SIGTERM", "SIGINT" or "SIGHUP"; "signal N" for any other.
    static QString nameOf(int signal);

private:
    void readNotes();

    const std::function<void(int)> m_quit;
    FileDescriptor m_readEnd;
    FileDescriptor m_writeEnd;
    QSocketNotifier* m_notifier = nullptr;
    std::array<struct sigaction, handled.size()> m_before{};
};

} // namespace tavrin
