#pragma once

// The main window's scan page ("tool:scan"): follows the store's running git or AI scan (its
// kind, status line, projects done, the project at work) and the end of the application log,
// and offers to cancel the scan, to let it run on unseen, or, once it has ended, to close the
// page. It starts no scan. The log is read on the I/O pool, never on the GUI thread: once when
// the page is shown, then twice a second while a scan runs.

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

#include <functional>

class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace tavrin {

class BusyMark;
class KitLabel;
class SymbolIcon;
class WibbeltStore;

class ScanProgressPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScanProgressPage)

public:
    // The lines to show of the log at `path`; runs on a worker thread.
    using LogReader = std::function<QStringList(const QString& path)>;

    static constexpr int refreshMs = 500;
    static constexpr qsizetype shownLines = 8;

    // The application's log, read by LogTail, unless a test gives others.
    explicit ScanProgressPage(WibbeltStore& store, QWidget* parent = nullptr);
    ScanProgressPage(WibbeltStore& store, QString logPath, LogReader reader, QWidget* parent = nullptr);

    // The log lines as last read.
    const QStringList& logLines() const { return m_logLines; }
    // Reads the log again unless a read is under way; returns at once.
    void refreshLog();

Q_SIGNALS:
    // A read of the log has ended and its lines are shown.
    void logRead();

private:
    QCoro::Task<> readLog();
    void refresh();
    void showLog();
    QWidget* buildHeader();
    QWidget* buildProgress();
    QWidget* buildCurrentProject();
    QWidget* buildLog();
    QWidget* buildButtons();
    void dismiss();

    WibbeltStore& m_store;
    QString m_logPath;
    LogReader m_reader;
    QStringList m_logLines;
    bool m_reading = false;
    QTimer* m_timer;
    KitLabel* m_title = nullptr;
    KitLabel* m_status = nullptr;
    BusyMark* m_spinner = nullptr;
    SymbolIcon* m_done = nullptr;
    QProgressBar* m_bar = nullptr;
    KitLabel* m_count = nullptr;
    KitLabel* m_percent = nullptr;
    QWidget* m_current = nullptr;
    KitLabel* m_currentName = nullptr;
    QWidget* m_log = nullptr;
    QVBoxLayout* m_logRows = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_background = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace tavrin
