#pragma once

// Shared pieces of the run-time kit's tests: a clock the test moves, a recorder of the kit's log
// messages, a forwarder that keeps what it is handed, and a fresh kit configuration.

#include "HarniskRunApp/BugReport.h"
#include "HarniskRunApp/BugReportForwarder.h"
#include "HarniskRunApp/Clock.h"
#include "HarniskRunApp/ErrorEntry.h"
#include "HarniskRunApp/HarniskRunAppConfig.h"
#include "HarniskRunApp/ReportedError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <mutex>
#include <vector>

namespace tavrin::test {

// A clock that stands still until the test moves it.
class ManualClock final {
public:
    ManualClock();
    runapp::Clock clock() const;
    QDateTime now() const { return *m_now; }
    void advance(double seconds);

private:
    std::shared_ptr<QDateTime> m_now;
};

struct LoggedMessage {
    QtMsgType type;
    QString text;
};

// While it lives, the messages of the kit's category are kept here instead of printed.
class KitLogRecorder final {
public:
    KitLogRecorder();
    ~KitLogRecorder();
    Q_DISABLE_COPY_MOVE(KitLogRecorder)

    QList<LoggedMessage> messages() const;
    QStringList texts() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    QtMessageHandler m_previous;
};

class RecordingForwarder final : public runapp::BugReportForwarder {
public:
    void forward(const runapp::BugReport& report) override;
    std::vector<runapp::BugReport> reports() const;

private:
    mutable std::mutex m_mutex;
    std::vector<runapp::BugReport> m_reports;
};

// A write error, as the kit's callers report one.
runapp::ReportedError writeError(const QString& message = QStringLiteral("disk full"));
// That error stored with `stack`, seen `count` times, first and last at `seen`.
runapp::ErrorEntry writeErrorEntry(const QString& message, qint64 count, const QString& stack, const QDateTime& seen);

// Defaults with reporting off and no file log; the tests switch on what they need.
runapp::HarniskRunAppConfig kitConfig();
// Reporting on, with `forwarder` as its only sink.
runapp::HarniskRunAppConfig forwardingConfig(std::shared_ptr<RecordingForwarder> forwarder);

// The kit's folder below the test's HOME, emptied.
void clearKitFolder();
// No configured kit and an empty kit folder.
void startWithoutKit();

} // namespace tavrin::test
