#include "Tavrin/Platform/QuitSignals.h"

#include "Tavrin/Platform/PlatformLog.h"
#include "common/Pipe.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace tavrin {

namespace {

// The pipe's write end for the handler; -1 while no instance lives. A lock-free atomic, which a
// signal handler may read.
std::atomic<int> noteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// Runs on whichever thread the signal reached: only calls that are safe in a handler.
void noteSignal(int signal)
{
    const int savedError = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    const int fd = noteEnd.load();
    // A full pipe drops the note: notes enough to quit are waiting already.
    if (fd >= 0 && ::write(fd, &number, 1) < 0) {}
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    errno = savedError;
}

} // namespace

QuitSignals::QuitSignals(std::function<void(int signal)> quit, QObject* parent)
    : QObject(parent), m_quit(std::move(quit))
{
    Q_ASSERT(noteEnd.load() < 0);
    Pipe pipe = Pipe::make();
    pipeIo::makeNonBlocking(pipe.readEnd.get());
    pipeIo::makeNonBlocking(pipe.writeEnd.get()); // the handler never waits
    m_readEnd = std::move(pipe.readEnd);
    m_writeEnd = std::move(pipe.writeEnd);
    m_notifier = new QSocketNotifier(qintptr(m_readEnd.get()), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readNotes);
    noteEnd.store(m_writeEnd.get());
    struct sigaction noting {};
    noting.sa_handler = &noteSignal;
    sigemptyset(&noting.sa_mask);
    noting.sa_flags = SA_RESTART; // the threads' system calls go on as if nothing came
    for (std::size_t i = 0; i < handled.size(); ++i)
        ::sigaction(handled[i], &noting, &m_before[i]);
}

QuitSignals::~QuitSignals()
{
    for (std::size_t i = 0; i < handled.size(); ++i)
        ::sigaction(handled[i], &m_before[i], nullptr);
    noteEnd.store(-1);
    delete m_notifier; // before the pipe it watches closes
}

QString QuitSignals::nameOf(int signal)
{
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("signal %1").arg(signal);
    }
}

void QuitSignals::readNotes()
{
    unsigned char notes[16];
    ssize_t count = 0;
    while ((count = ::read(m_readEnd.get(), notes, sizeof notes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            qCInfo(lcPlatform).noquote() << nameOf(notes[i]) + QStringLiteral(": quitting");
            m_quit(notes[i]);
        }
    }
}

} // namespace tavrin
