#include "common/WibbeltLogger.h"

#include <QLoggingCategory>

#include "common/AtomicFile.h"
#include "common/FileDescriptor.h"
#include "common/Locations.h"
#include "common/OwnFolders.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <syslog.h>
#include <thread>

namespace tavrin {

namespace {

// A log file past this size is rotated before the next line.
constexpr qint64 defaultMaxFileSize = 10 * 1024 * 1024;
std::atomic<qint64> maxFileSize{defaultMaxFileSize};

// A serial writer thread: lines are appended in the order they were submitted.
class LogWriter {
public:
    static LogWriter& shared()
    {
        // Never destroyed: the writer thread runs until the process ends.
        static auto* writer = new LogWriter;
        return *writer;
    }

    void submit(QByteArray line)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(line));
            ++m_submitted;
        }
        m_wake.notify_one();
    }

    void flush()
    {
        std::unique_lock lock(m_mutex);
        const quint64 target = m_submitted;
        m_done.wait(lock, [&] { return m_written >= target; });
    }

private:
    LogWriter() : m_thread([this] { run(); }) { m_thread.detach(); }

    [[noreturn]] void run()
    {
        for (;;) {
            QByteArray line;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return !m_queue.empty(); });
                line = std::move(m_queue.front());
                m_queue.pop_front();
            }
            append(line);
            {
                std::lock_guard lock(m_mutex);
                ++m_written;
            }
            m_done.notify_all();
        }
    }

    // The file is opened per line so that it may be moved or deleted while the program runs, and
    // never through a link planted at its name. What a line says (a server's answer among it) is
    // the user's alone: the file is theirs only in a folder theirs only, as everything in the
    // program's own folders (common/OwnFolders), also where both were made wider before.
    static void append(const QByteArray& line)
    {
        const QString path = WibbeltLogger::logFilePath();
        QFile file(path);
        if (!file.exists())
            locations::ensureDir(QFileInfo(path).absolutePath());
        else if (file.size() + line.size() > maxFileSize.load())
            rotate(path);
        ownFolders::keepOwnersOnly(QFileInfo(path).absolutePath());
        // Closed by our code, not inside Qt: ThreadSanitizer ignores Qt's own calls, and a close
        // it never saw makes the number's next owner look like a race (tests/tsan.supp).
        const FileDescriptor opened = files::openForAppending(path);
        if (opened.isOpen()
            && file.open(opened.get(), QIODevice::WriteOnly | QIODevice::Append, QFileDevice::DontCloseHandle)) {
            file.write(line);
            file.close();
        }
    }

    // The full file becomes the one older file; an earlier older file goes.
    static void rotate(const QString& path)
    {
        const QString older = WibbeltLogger::olderLogFilePath();
        QFile::remove(older);
        QFile::rename(path, older);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<QByteArray> m_queue;
    quint64 m_submitted = 0;
    quint64 m_written = 0;
    std::thread m_thread;
};

bool breaksTheLine(char16_t c)
{
    return (c < 0x20 && c != u'\t') || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029;
}

// A log entry is one line whatever its text holds (a process name, a file name, a server's
// answer): line breaks and the other control characters are written as escapes.
QString onOneLine(const QString& message)
{
    if (std::none_of(message.begin(), message.end(), [](QChar c) { return breaksTheLine(c.unicode()); }))
        return message;
    QString line;
    line.reserve(message.size() + 16);
    for (const QChar c : message) {
        if (c == u'\n')
            line += QStringLiteral("\\n");
        else if (c == u'\r')
            line += QStringLiteral("\\r");
        else if (breaksTheLine(c.unicode()))
            line += QStringLiteral("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0');
        else
            line += c;
    }
    return line;
}

void handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool named = context.category && qstrcmp(context.category, "default") != 0;
    WibbeltLogger::log(WibbeltLogger::levelOf(type),
                       named ? QString::fromUtf8(context.category) + QStringLiteral(": ") + message : message);
    if (type == QtFatalMsg) {
        WibbeltLogger::flush();
        std::abort();
    }
}

} // namespace

QtMessageHandler WibbeltLogger::installAsQtHandler()
{
    return qInstallMessageHandler(handleQtMessage);
}

void WibbeltLogger::write(const QLoggingCategory& category, QtMsgType type, const QString& message)
{
    if (!category.isEnabled(type))
        return;
    const QMessageLogger logger(nullptr, 0, nullptr, category.categoryName());
    switch (type) {
    case QtDebugMsg:
        logger.debug().noquote() << message;
        break;
    case QtInfoMsg:
        logger.info().noquote() << message;
        break;
    case QtWarningMsg:
        logger.warning().noquote() << message;
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        logger.critical().noquote() << message;
        break;
    }
}

QString WibbeltLogger::levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("DEBUG");
    case QtInfoMsg:
        return QStringLiteral("INFO");
    case QtWarningMsg:
        return QStringLiteral("WARN");
    case QtCriticalMsg:
    case QtFatalMsg:
        return QStringLiteral("ERROR");
    }
    return QStringLiteral("INFO");
}

QString WibbeltLogger::logFilePath()
{
    return locations::logDir() + QStringLiteral("/wibbelt.log");
}

QString WibbeltLogger::olderLogFilePath()
{
    return logFilePath() + QStringLiteral(".1");
}

void WibbeltLogger::setMaxFileSize(qint64 bytes)
{
    maxFileSize.store(bytes);
}

QString WibbeltLogger::formatLine(const QDateTime& time, const QString& level, const QString& message)
{
    return QLatin1Char('[') + time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral("] ")
        + onOneLine(level) + QLatin1Char(' ') + onOneLine(message) + QLatin1Char('\n');
}

void WibbeltLogger::log(const QString& level, const QString& message)
{
    const QString line = formatLine(QDateTime::currentDateTime(), level, message);
    const QByteArray bytes = line.toUtf8();
    syslog(LOG_USER | LOG_INFO, "%s", bytes.constData());
    LogWriter::shared().submit(bytes);
}

void WibbeltLogger::flush()
{
    LogWriter::shared().flush();
}

} // namespace tavrin
