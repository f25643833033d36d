#pragma once

#include <QList>
#include <QString>

namespace tavrin {

// One notification the application shows, with the buttons the user may press.
struct LocalNotification {
    struct Action {
        QString key; // what actionInvoked() hands back
        QString label; // what the button says
    };

    QString title;
    QString body;
    QList<Action> actions;
};

} // namespace tavrin
