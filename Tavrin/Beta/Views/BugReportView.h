#pragma once

// The feedback window's content: while the access is being checked a busy mark; for a user who
// is not a tester why reporting is for testers, the way to become one and the public issue
// tracker; for a tester a title, a description, the window's screenshot (to mark, when a marker
// is given, or to leave out) and "Send", which asks the privacy question first while a
// screenshot goes along. The report is saved on this computer before it is sent, and the window
// says so at once: from then on it may be closed, the send goes on. A report that arrived or waits
// in the outbox closes the window after a moment; one that found no kit, or that was not sent (the
// service refused it for good, or it could not be saved), keeps the text for another try or to
// copy, and says why; a refused one turns to the not-a-tester panel with the reason on top.

#include "QuillonKit/Access/QVNAccess.h"
#include "Tavrin/Beta/ReportResult.h"
#include "Tavrin/Beta/SubmitStatus.h"

#include <QByteArray>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;

namespace tavrin {

class KitLabel;
class QuillonKitService;

class BugReportView final : public QWidget {
    Q_OBJECT

public:
    // Marks a screenshot over `host` and hands back the marked PNG; nothing when cancelled.
    using Marker = std::function<void(QWidget* host, QByteArray png, std::function<void(QByteArray)> done)>;
    struct Parts {
        std::function<void()> onClose;
        std::function<void(const QUrl&)> openAddress;
        QUrl issuesAddress;
        Marker marker;
        // How long a delivered or queued report stays on screen before the window closes.
        int closeAfterMs = 1200;
        // The page the user was on, which the report names; "MenuBar" when none is given.
        std::function<QString()> currentScreen;
        // What became of a delivered or queued report, for the status line that stays once the
        // window has closed.
        std::function<void(const QString&)> told;
    };

    BugReportView(QuillonKitService& service, std::optional<QByteArray> snapshot, Parts parts,
                  QWidget* parent = nullptr);

    std::optional<quillon::QVNAccess> access() const { return m_access; }
    const SubmitStatus& status() const { return m_status; }
    // The screenshot that goes with the report: the marked one when there is one.
    std::optional<QByteArray> screenshot() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBusy();
    QWidget* buildNotTester();
    QWidget* buildForm();
    void showAccess(std::optional<quillon::QVNAccess> access);
    void showStatus(const SubmitStatus& status);
    void updateSend();
    void becomeTester();
    void mark();
    void removeScreenshot();
    void send();
    void deliver();
    void showResult(const ReportResult& result);

    QuillonKitService& m_service;
    std::optional<QByteArray> m_snapshot;
    std::optional<QByteArray> m_annotated;
    Parts m_parts;
    std::optional<quillon::QVNAccess> m_access;
    SubmitStatus m_status;
    bool m_checked = false;

    QStackedLayout* m_pages = nullptr;
    QWidget* m_busyPage = nullptr;
    QWidget* m_notTesterPage = nullptr;
    QWidget* m_formPage = nullptr;
    KitLabel* m_notice = nullptr;
    KitLabel* m_intro = nullptr;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_details = nullptr;
    KitLabel* m_shotLine = nullptr;
    QPushButton* m_markButton = nullptr;
    QWidget* m_shotRow = nullptr;
    KitLabel* m_statusLine = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_cancelForm = nullptr;
};

} // namespace tavrin
