#pragma once

// What the running application offers on the session bus under its bundle identifier: the
// search index of projects as a GNOME Shell search provider and a KRunner runner, and the
// command line's questions. Owns the index and the publication that fills it. GUI thread.

#include "Tavrin/MenuBar/GnomeSearchProvider.h"
#include "Tavrin/MenuBar/IntentService.h"
#include "Tavrin/MenuBar/KRunnerRunner.h"
#include "Tavrin/MenuBar/ProjectSearchIndex.h"
#include "Tavrin/MenuBar/ProjectSpotlight.h"

#include <QObject>

namespace tavrin {

class DesktopServices final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopServices)
public:
    struct Hooks {
        IntentService::Entities catalog;
        IntentService::Entities openDecisions;
        GnomeSearchProvider::Open open; // shows the project of that folder
        GnomeSearchProvider::Search search; // the application searching for the words
    };

    // The bus name (the bundle identifier) and the objects' paths.
    static QString serviceName();
    static QString searchProviderPath();
    static QString runnerPath();
    static QString intentsPath();

    explicit DesktopServices(Hooks hooks, QObject* parent = nullptr);
    ~DesktopServices() override;

    // Exports the objects and takes the bus name; false (and logged) when the bus cannot be
    // reached or the name is taken. The index is kept either way.
    bool exportOnSessionBus();

    ProjectSpotlight& spotlight() { return m_spotlight; }
    const ProjectSearchIndex& index() const { return m_index; }

private:
    ProjectSearchIndex m_index;
    ProjectSpotlight m_spotlight;
    GnomeSearchProvider m_provider;
    KRunnerRunner m_runner;
    IntentService m_intents;
    bool m_exported = false;
};

} // namespace tavrin
