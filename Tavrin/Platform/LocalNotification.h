#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace tavrin {

// One notification the application shows, with the buttons the user may press.
struct LocalNotification {
    struct Action {
        QString key; // what actionInvoked() hands back
        QString label; // what the button says
    };
    // How strongly the desktop may interrupt: a low one stays out of the way (no banner on
    // some desktops), a normal one shows as usual.
    enum class Urgency { low = 0, normal = 1 };

    QString title;
    QString body;
    QList<Action> actions;
    Urgency urgency = Urgency::normal;
    // What a click on it or one of its buttons opens, by key ("projectPath", "openTodos", …);
    // read back by the one who routes its answers, never shown.
    QVariantMap clickData;
};

} // namespace tavrin
