#pragma once

// The tester's notifications (the newest 50), unread ones in semibold. Each good load marks the
// notifications it fetched unread as read on the service, one by one, so that none that arrive
// meanwhile are marked unseen; a failed load marks nothing. Rows keep the read state they were
// fetched with until the next load. GUI thread only.

#include "QuillonKit/Wire/QvnNotification.h"

#include "QuillonKit/KitSource.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <vector>

namespace tavrin::quillon {

class KitListPage;

class QVNNotificationsView final : public QWidget {
    Q_OBJECT

public:
    explicit QVNNotificationsView(KitSource kit, QWidget* parent = nullptr);

    const std::vector<QvnNotification>& items() const { return m_items; }
    bool isLoaded() const { return m_loaded; }

Q_SIGNALS:
    // After the list is shown and the marking has ended.
    void loadFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    KitSource m_kit;
    QCoro::Task<> load();
    void refresh();

    KitListPage* m_page;
    std::vector<QvnNotification> m_items;
    bool m_loaded = false;
};

} // namespace tavrin::quillon
