#pragma once

// The projects offered to KDE's KRunner (org.kde.krunner1): a match per project whose name
// matches the query, an exact name first; running one shows the project. GUI thread.

#include "Tavrin/MenuBar/KRunnerAction.h"
#include "Tavrin/MenuBar/KRunnerMatch.h"

#include <QObject>

#include <functional>

namespace tavrin {

class ProjectSearchIndex;

class KRunnerRunner final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KRunnerRunner)
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")
public:
    using Open = std::function<void(const QString& id)>;

    KRunnerRunner(const ProjectSearchIndex& index, Open open, QObject* parent = nullptr);

    // Registers the answer types; once per process before exporting.
    static void registerTypes();

public Q_SLOTS:
    QList<tavrin::KRunnerAction> Actions();
    QList<tavrin::KRunnerMatch> Match(const QString& query);
    void Run(const QString& matchId, const QString& actionId);

private:
    const ProjectSearchIndex& m_index;
    Open m_open;
};

} // namespace tavrin
