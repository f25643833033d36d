#include "tests/support/HelperServer.h"

#include "common/Pipe.h"
#include "common/ProcessRunner.h"
#include "common/SpawnedChild.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace tavrin::test {

namespace {

// What `fd` delivers up to its first line break, trimmed; empty when the line did not come
// within the deadline or the writer closed first.
QByteArray readFirstLine(int fd, const QDeadlineTimer& deadline)
{
    QByteArray line;
    while (!line.contains('\n')) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, int(deadline.remainingTime())) <= 0)
            return {};
        char chunk[256];
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count <= 0)
            return {};
        line.append(chunk, count);
    }
    return line.left(line.indexOf('\n')).trimmed();
}

} // namespace

HelperServer::HelperServer(const QString& program, const QStringList& arguments, int timeoutMs)
{
    // setpriv has the server killed when the test process ends.
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const QString path = QStandardPaths::findExecutable(program);
    if (setpriv.isEmpty() || path.isEmpty()) {
        m_error = (setpriv.isEmpty() ? QStringLiteral("setpriv") : program)
            + QStringLiteral(" is missing: run scripts/install-deps");
        return;
    }
    ProcessRequest request;
    request.program = setpriv;
    request.arguments = QStringList{QStringLiteral("--pdeathsig"), QStringLiteral("KILL"), path} + arguments;
    try {
        Pipe announcement = Pipe::make();
        // Its error output goes to the test's own, so that a server that fails says why in the log.
        m_child = std::make_unique<SpawnedChild>(request,
                                                 SpawnedChild::Streams{-1, announcement.writeEnd.get(), STDERR_FILENO});
        announcement.writeEnd.close(); // the server holds the only write end now
        m_firstLine = readFirstLine(announcement.readEnd.get(), QDeadlineTimer(timeoutMs));
        if (m_firstLine.isEmpty())
            m_error = program + QStringLiteral(" did not announce itself");
    } catch (const std::exception& failure) {
        m_error = program + QStringLiteral(" did not start: ") + QString::fromUtf8(failure.what());
    }
}

HelperServer::~HelperServer()
{
    if (!m_child)
        return;
    m_child->signalGroup(SIGTERM);
    if (!m_child->waitForEnd(std::chrono::seconds(5)))
        m_child->signalGroup(SIGKILL);
    m_child->reap();
}

bool HelperServer::running() const
{
    return m_child && !m_child->hasEnded();
}

std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments)
{
    ProcessRequest request;
    request.program = QStandardPaths::findExecutable(program);
    request.arguments = arguments;
    request.timeout = std::chrono::seconds(10);
    request.decoding = ProcessRequest::Decoding::lenient;
    try {
        const ProcessResult result = ProcessRunner::run(request);
        if (result.succeeded())
            return result.output.toUtf8();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace tavrin::test
