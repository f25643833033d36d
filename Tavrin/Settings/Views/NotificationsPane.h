#pragma once

// The Notifications section: how many gem notices a day, the morning nudge and the reminder of
// due callouts. Each control writes its field and saves; the store reads them when it is about
// to post.

#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace tavrin {

class WibbeltStore;

class NotificationsPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotificationsPane)

public:
    explicit NotificationsPane(WibbeltStore& store, QWidget* parent = nullptr);

private:
    void refresh();

    WibbeltStore& m_store;
    QSpinBox* m_perDay;
    QCheckBox* m_nudge;
    QCheckBox* m_reminder;
};

} // namespace tavrin
