#pragma once

// The two questions the command line forwards to the running application: a project's status
// and the decisions still open. Each answers with its sentence; a name that matches no project
// is an error reply (NoSuchProject). GUI thread.

#include "Tavrin/MenuBar/ProjectEntity.h"

#include <QDBusContext>
#include <QObject>

#include <functional>

namespace tavrin {

class IntentService final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IntentService)
    Q_CLASSINFO("D-Bus Interface", "org.tavrin.Tavrin.Intents")
public:
    using Entities = std::function<std::vector<ProjectEntity>()>;

    static inline const QString noSuchProject = QStringLiteral("org.tavrin.Tavrin.Error.NoSuchProject");

    // `catalog` gives every project, `openDecisions` those whose decision is open.
    IntentService(Entities catalog, Entities openDecisions, QObject* parent = nullptr);

    // The sentence for the best match of the name, or absent.
    std::optional<QString> statusOf(const QString& name) const;
    QString openDecisionsSentence() const;

public Q_SLOTS:
    QString ProjectStatus(const QString& name);
    QString OpenDecisions();

private:
    Entities m_catalog;
    Entities m_openDecisions;
};

} // namespace tavrin
