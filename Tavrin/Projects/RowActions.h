#pragma once

// Everything the rows of the project table can ask for: the steering menu's entries, the
// clicks on a local row (name, commit, Finder, Terminal, editor, GitHub, retire, select) and
// the buttons of a GitHub-only row. Each takes the text its control carries (RowPayload) and
// looks the row up again; a text that does not parse or names no row does nothing, silently.
// The store's operations report their outcome on the status line.

#include "Tavrin/Lifecycle/GitHubRepo.h"
#include "Tavrin/Projects/RowHooks.h"
#include "Tavrin/Projects/RowMenuEntry.h"
#include "Tavrin/Store/PriorityProject.h"

#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class WibbeltStore;
struct SteeringItem;

class RowActions final {
    Q_DISABLE_COPY_MOVE(RowActions)

public:
    // The table's rows as they are now: local projects and GitHub-only repositories.
    struct Rows {
        std::function<std::vector<PriorityProject>()> local;
        std::function<std::vector<GitHubRepo>()> remote;
    };

    RowActions(WibbeltStore& store, Rows rows, RowHooks hooks);

    // A steering menu entry (RowMenu), by its action.
    void perform(const RowMenuEntry& entry);

    void acceptProposal(const QString& idPayload);
    void decideVerdict(const QString& verdictPayload);
    void setGoal(const QString& idPayload);
    void stopRunning(const QString& path);
    void showCosts(const QString& path);
    void undoDecision(const QString& idPayload);
    void deleteProject(const QString& idPayload);

    // A local row's controls; `identifier` is the project's id text.
    void nameClicked(const QString& identifier);
    void commitClicked(const QString& identifier);
    void openFinder(const QString& identifier);
    void openTerminal(const QString& identifier);
    void openVSCode(const QString& identifier);
    void openGitHub(const QString& identifier);
    void toggleRetire(const QString& identifier);
    void checkboxToggled(const QString& identifier);

    // A GitHub-only row's buttons; `identifier` is the repository's slug.
    void remoteOpen(const QString& identifier);
    void remoteClone(const QString& identifier);
    void remoteArchive(const QString& identifier);
    void remoteDelete(const QString& identifier);

    std::optional<PriorityProject> project(const QString& identifier) const;
    std::optional<GitHubRepo> repo(const QString& identifier) const;

private:
    std::optional<SteeringItem> steeringItem(const QString& idPayload) const;

    WibbeltStore& m_store;
    Rows m_rows;
    RowHooks m_hooks;
};

} // namespace tavrin
