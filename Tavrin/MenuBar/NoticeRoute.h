#pragma once

// Where the answer to a notification leads, read from its click data and the key of the
// button pressed ("default" for a click on the notification itself). Pure.

#include <QString>
#include <QVariantMap>

namespace tavrin {

struct NoticeRoute {
    enum class Kind {
        none,
        startNudge,
        snoozeNudge,
        openNudgeCockpit,
        openTodos,
        openAdvice,
        openDashboard,
        openLink,
        openProject,
    };

    // Click data keys, one per notification.
    static inline const QString projectPathKey = QStringLiteral("projectPath");
    static inline const QString nudgePathKey = QStringLiteral("nudgePath");
    static inline const QString openUrlKey = QStringLiteral("openURL");
    static inline const QString openAdviceKey = QStringLiteral("openAdvice");
    static inline const QString openDashboardKey = QStringLiteral("openDashboard");
    static inline const QString openTodosKey = QStringLiteral("openTodos");
    // Button keys.
    static inline const QString clickKey = QStringLiteral("default");
    // The project and nudge buttons are the ones GemNotices puts on its notices.

    Kind kind = Kind::none;
    QString target; // the project's folder or the link

    // The first rule that applies: a nudge's buttons, the to-dos, the advice, the dashboard, a
    // web link, and a project for its button or a click. A value of the wrong type counts as
    // absent; a link that is not an http or https address is never opened.
    static NoticeRoute of(const QString& actionKey, const QVariantMap& clickData);

    bool operator==(const NoticeRoute&) const = default;
};

} // namespace tavrin
