#pragma once

// The testing tasks the service has assigned to the tester, with the service's own count:
// Start on an assigned task, Done on one in progress. Every start or done reloads the list, so
// a row shows what the service now says; failures show nothing but that unchanged status.

#include "QuillonKit/Checklists/AssignedTasks.h"
#include "QuillonKit/Overlay/OverlayKitCalls.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tavrin::quillon {

class QVNTaskTrackingPanel final : public QWidget {
    Q_OBJECT

public:
    explicit QVNTaskTrackingPanel(OverlayKitCalls calls, QWidget* parent = nullptr);

    const std::optional<AssignedTasks>& assigned() const { return m_assigned; }
    bool loaded() const { return m_loaded; }
    const std::optional<QString>& busyId() const { return m_busyId; }
    // A status as the row shows it: each word (between white space) upper-case first, the rest lower-case.
    static QString capitalized(const QString& status);

    QCoro::Task<> load();

Q_SIGNALS:
    void changed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> act(QString assignmentId, bool complete);
    QWidget* taskButton(const AssignedTask& task);
    void rebuild();

    OverlayKitCalls m_calls;
    std::optional<AssignedTasks> m_assigned;
    bool m_loaded = false;
    std::optional<QString> m_busyId;
    QLabel* m_header;
    QLabel* m_empty;
    QVBoxLayout* m_rows;
};

} // namespace tavrin::quillon
