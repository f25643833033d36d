#pragma once

// The feedback window's content: while the access is being checked a busy mark; for a user who
// is not a tester why reporting is for testers, the way to become one and the public issue
// tracker; for a tester a title, a description, the window's screenshot (to mark, when a marker
// is given, or to leave out) and "Send", which asks the privacy question first while a
// screenshot goes along. A report that arrived or waits in the outbox closes the window after a
// moment; one that found no kit keeps the text for another try; a refused one turns to the
// not-a-tester panel with the reason on top.

#include "QuillonKit/QVNAccess.h"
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
};

} // namespace tavrin
