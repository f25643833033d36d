#include "common/ProcessRunner.h"

#include "common/Cancelled.h"
#include "common/LaunchError.h"
#include "common/Pipe.h"
#include "common/QuitStop.h"
#include "common/SpawnedChild.h"

#include <QStringDecoder>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavrin::ProcessRunner {
namespace {

using Clock = std::chrono::steady_clock;

// Collected bytes of one stream, optionally only the head or the tail, optionally split into
// lines.
class OutputCollector final {
public:
    OutputCollector(std::size_t tailLimit, const std::function<void(const QString&)>& onLine, std::size_t headLimit = 0)
        : m_tailLimit(tailLimit), m_headLimit(headLimit), m_onLine(onLine)
    {
    }

    // Whether more came than the head limit: what came past it is dropped.
    bool overHead() const { return m_overHead; }

    void append(const char* bytes, std::size_t count)
    {
        if (m_headLimit > 0 && std::size_t(m_collected.size()) + count > m_headLimit) {
            m_overHead = true;
            count = m_headLimit - std::size_t(m_collected.size());
        }
        m_collected.append(bytes, qsizetype(count));
        // Trim in large steps so that a long flood costs linear time.
        if (m_tailLimit > 0 && std::size_t(m_collected.size()) > 2 * m_tailLimit)
            keepTail(m_collected, m_tailLimit);
        if (m_onLine)
            splitLines(bytes, count);
    }

    QByteArray take()
    {
        if (m_tailLimit > 0)
            keepTail(m_collected, m_tailLimit);
        return std::move(m_collected);
    }

private:
    static void keepTail(QByteArray& bytes, std::size_t limit)
    {
        if (std::size_t(bytes.size()) > limit)
            bytes.remove(0, bytes.size() - qsizetype(limit));
    }

    void splitLines(const char* bytes, std::size_t count)
    {
        m_line.append(bytes, qsizetype(count));
        qsizetype start = 0;
        for (qsizetype end = m_line.indexOf('\n'); end >= 0; end = m_line.indexOf('\n', start)) {
            m_onLine(QString::fromUtf8(m_line.constData() + start, end - start));
            start = end + 1;
        }
        m_line.remove(0, start);
        keepTail(m_line, unfinishedLineBytes);
    }

    std::size_t m_tailLimit;
    std::size_t m_headLimit;
    bool m_overHead = false;
    const std::function<void(const QString&)>& m_onLine;
    QByteArray m_collected;
    QByteArray m_line;
};

QString decode(const QByteArray& bytes, ProcessRequest::Decoding decoding)
{
    if (decoding == ProcessRequest::Decoding::lenient)
        return QString::fromUtf8(bytes);
    if (decoding == ProcessRequest::Decoding::bytes)
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    return decoder.hasError() ? QString() : text;
}

// A child still running after this long gets a process descriptor to wake the loop at its end,
// even while something it left behind holds its output open; most children end sooner, and
// their end of output tells of it.
constexpr std::chrono::milliseconds endWatchDelay{20};

bool hasInput(const ProcessRequest& request)
{
    return request.input && !request.input->isEmpty();
}

// The poll loop's wake-up: an eventfd lent to one run at a time from those its thread keeps, so
// that a launch makes and closes none (a run started from another's line callback borrows a
// second). A wake an earlier run left unread is read and passed over by the next.
class WakeLease final {
public:
    WakeLease()
    {
        std::vector<FileDescriptor>& spare = spares();
        if (!spare.empty()) {
            m_fd = std::move(spare.back());
            spare.pop_back();
            return;
        }
        m_fd = FileDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        if (!m_fd.isOpen())
            throw LaunchError(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~WakeLease()
    {
        try {
            spares().push_back(std::move(m_fd));
        } catch (const std::bad_alloc&) {
            // Closed instead.
        }
    }
    Q_DISABLE_COPY_MOVE(WakeLease)

    int fd() const { return m_fd.get(); }
    void clear() const
    {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto taken = ::read(m_fd.get(), &count, sizeof count);
    }

private:
    static std::vector<FileDescriptor>& spares()
    {
        thread_local std::vector<FileDescriptor> kept;
        return kept;
    }
    FileDescriptor m_fd;
};

// Wakes the poll loop from the thread that requests the stop, the caller's own or the
// application's quit.
class StopWake final {
public:
    // A token that cannot be stopped registers nothing.
    explicit StopWake(const std::stop_token& stop)
        : m_quit(quitStop::token(), Raise{m_lease.fd()}), m_callback(stop, Raise{m_lease.fd()})
    {
    }
    int fd() const { return m_lease.fd(); }
    void clear() const { m_lease.clear(); }

private:
    struct Raise {
        int fd;
        void operator()() const
        {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(fd, &one, sizeof one);
        }
    };
    // Declared first: the callbacks that write to it are gone before it is handed back.
    WakeLease m_lease;
    std::stop_callback<Raise> m_quit;
    std::stop_callback<Raise> m_callback;
};

// One running child and the state of its poll loop.
class Run final {
public:
    explicit Run(const ProcessRequest& request)
        : m_request(request),
          m_out(Pipe::make()),
          m_err(Pipe::make()),
          // Without input the child reads the shared /dev/null: one pipe less to make and close.
          m_in(hasInput(request) ? Pipe::make() : Pipe{}),
          m_wake(request.stop),
          m_outCollector(request.outputTailBytes, request.onLine, request.outputHeadBytes),
          m_errCollector(request.errorOutputTailBytes, request.onErrorLine)
    {
        throwIfCancelled(request.stop);
        m_child.emplace(request, SpawnedChild::Streams{m_in.readEnd.get(), m_out.writeEnd.get(), m_err.writeEnd.get()},
                        SpawnedChild::EndWatch::onDemand);
        // What the child writes ends with an end of file once it (and whatever it left holding
        // its streams) is gone.
        closeOutputWriteEnds();
        m_in.readEnd.close();
        if (m_in.writeEnd.isOpen())
            pipeIo::makeNonBlocking(m_in.writeEnd.get());
        m_endWatchAt = Clock::now() + endWatchDelay;
        if (request.timeout)
            m_timeOutAt = Clock::now() + *request.timeout;
    }

    ProcessResult finish()
    {
        while (!isDone())
            step();
        const SpawnedChild::Ending ending = m_child->reap();
        if (m_cancelled)
            throw Cancelled();
        return ProcessResult{decode(m_outCollector.take(), m_request.decoding),
                             decode(m_errCollector.take(), m_request.decoding),
                             ending.exitCode,
                             ending.signal,
                             m_timedOut,
                             m_cut};
    }

private:
    bool isDone() const
    {
        if (!m_ended)
            return false;
        if (m_cancelled)
            return true;
        const bool drained = !m_out.readEnd.isOpen() && !m_err.readEnd.isOpen();
        return drained || Clock::now() >= *m_giveUpAt;
    }

    void step()
    {
        pollfd watched[5];
        nfds_t count = 0;
        const auto watch = [&](int fd, short events) {
            if (fd >= 0)
                watched[count++] = pollfd{fd, events, 0};
        };
        watch(m_out.readEnd.get(), POLLIN);
        watch(m_err.readEnd.get(), POLLIN);
        watch(m_in.writeEnd.get(), POLLOUT);
        watch(m_ended ? -1 : m_child->endDescriptor(), POLLIN);
        watch(m_cancelled ? -1 : m_wake.fd(), POLLIN);
        const int ready = ::poll(watched, count, pollTimeoutMs());
        if (ready < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "poll");
        for (nfds_t index = 0; ready > 0 && index < count; ++index) {
            if (watched[index].revents != 0)
                handle(watched[index].fd);
        }
        checkClock();
    }

    void handle(int fd)
    {
        if (fd == m_out.readEnd.get())
            drain(m_out.readEnd, m_outCollector);
        else if (fd == m_err.readEnd.get())
            drain(m_err.readEnd, m_errCollector);
        else if (fd == m_in.writeEnd.get())
            feedInput();
        else if (fd == m_wake.fd())
            woken();
        else if (fd == m_child->endDescriptor())
            childEnded();
    }

    void woken()
    {
        m_wake.clear();
        if (m_request.stop.stop_requested() || quitStop::requested())
            stopGroup(m_request.graces.afterStop, m_cancelled);
    }

    void drain(FileDescriptor& fd, OutputCollector& collector)
    {
        char buffer[65536];
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (count <= 0)
            fd.close();
        else
            collector.append(buffer, std::size_t(count));
        if (&collector == &m_outCollector && collector.overHead() && !m_cut)
            cutOutput();
    }

    // Past the head limit nothing more is read: the child gets a broken pipe, and its group the
    // end a stop gives.
    void cutOutput()
    {
        m_cut = true;
        m_out.readEnd.close();
        if (!m_ended)
            stopGroup(m_request.graces.afterStop, m_cut);
    }

    // A child that stops reading only ends the write.
    void feedInput()
    {
        const QByteArray& input = *m_request.input;
        const ssize_t count = pipeIo::writeQuietly(m_in.writeEnd.get(), input.constData() + m_inputOffset,
                                                   std::size_t(input.size() - m_inputOffset));
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (count > 0)
            m_inputOffset += count;
        if (count < 0 || m_inputOffset >= input.size())
            m_in.writeEnd.close();
    }

    void stopGroup(std::chrono::milliseconds grace, bool& reason)
    {
        reason = true;
        m_child->signalGroup(SIGTERM);
        const auto killAt = Clock::now() + grace;
        if (!m_killAt || killAt < *m_killAt)
            m_killAt = killAt;
    }

    void closeOutputWriteEnds()
    {
        m_out.writeEnd.close();
        m_err.writeEnd.close();
    }

    void childEnded()
    {
        m_ended = true;
        m_giveUpAt = Clock::now() + m_request.graces.outputAfterEnd;
        m_in.writeEnd.close();
        closeOutputWriteEnds(); // what the child wrote now ends with an end of file
        // What is left of a stopped group ends with its leader.
        if (m_timedOut || m_cancelled || m_cut)
            m_child->signalGroup(SIGKILL);
    }

    void checkClock()
    {
        if (m_ended)
            return;
        if (m_child->endDescriptor() < 0 && mayHaveEnded()) {
            if (m_child->hasEnded()) {
                childEnded();
                return;
            }
            if (!m_endPolled)
                m_endPolled = !m_child->watchEnd();
        }
        const auto now = Clock::now();
        if (m_timeOutAt && !m_timedOut && now >= *m_timeOutAt)
            stopGroup(m_request.graces.afterTimeOut, m_timedOut);
        if (m_killAt && now >= *m_killAt) {
            m_child->signalGroup(SIGKILL);
            m_killAt.reset();
        }
    }

    // Before its end descriptor exists, the child's end is looked for when its output has ended,
    // once endWatchDelay has passed, and then every few milliseconds where there is none to make.
    bool mayHaveEnded() const
    {
        return m_endPolled || (!m_out.readEnd.isOpen() && !m_err.readEnd.isOpen()) || Clock::now() >= m_endWatchAt;
    }

    int pollTimeoutMs() const
    {
        std::optional<Clock::time_point> next;
        const auto consider = [&](const std::optional<Clock::time_point>& at) {
            if (at && (!next || *at < *next))
                next = at;
        };
        if (m_ended) {
            consider(m_giveUpAt);
        } else {
            consider(m_timedOut ? std::nullopt : m_timeOutAt);
            consider(m_killAt);
        }
        int timeout = next ? millisecondsUntil(*next) : -1;
        if (!m_ended && m_child->endDescriptor() < 0) {
            const int look = m_endPolled ? 5 : millisecondsUntil(m_endWatchAt);
            if (timeout < 0 || timeout > look)
                timeout = look;
        }
        return timeout;
    }

    static int millisecondsUntil(Clock::time_point at)
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(at - Clock::now()).count();
        return int(std::max<long long>(0, left));
    }

    const ProcessRequest& m_request;
    Pipe m_out;
    Pipe m_err;
    Pipe m_in;
    StopWake m_wake;
    OutputCollector m_outCollector;
    OutputCollector m_errCollector;
    std::optional<SpawnedChild> m_child;
    qsizetype m_inputOffset = 0;
    std::optional<Clock::time_point> m_timeOutAt;
    std::optional<Clock::time_point> m_killAt;
    std::optional<Clock::time_point> m_giveUpAt;
    Clock::time_point m_endWatchAt;
    bool m_endPolled = false; // no end descriptor could be made
    bool m_ended = false;
    bool m_timedOut = false;
    bool m_cancelled = false;
    bool m_cut = false; // more output came than outputHeadBytes
};

} // namespace

AsyncGate& gate()
{
    static AsyncGate shared(gatePermits);
    return shared;
}

ProcessResult run(const ProcessRequest& request)
{
    throwIfCancelled(request.stop);
    std::optional<AsyncGate::Permit> permit;
    if (request.gated)
        permit.emplace(gate());
    Run running(request);
    return running.finish();
}

void startDetached(const ProcessRequest& request)
{
    startDetached(request, {});
}

void startDetached(const ProcessRequest& request, std::function<void(int exitCode)> ended)
{
    auto child = std::make_shared<SpawnedChild>(request, SpawnedChild::Streams{});
    // Only waits: the child's end is all this thread is for.
    std::thread([child, ended = std::move(ended)] {
        const int code = child->reap().exitCode;
        if (ended)
            ended(code);
    }).detach();
}

} // namespace tavrin::ProcessRunner
