#pragma once

// Everything the rows of the project table can ask for: the steering menu's entries, the
// clicks on a local row (name, commit, Finder, Terminal, editor, GitHub, retire, select) and
// the buttons of a GitHub-only row. Each takes the text its control carries (RowPayload) and
// looks the row up again; a text that does not parse or names no row does nothing, silently.
// The store's operations report their outcome on the status line.

#include "Tavrin/Projects/RowHooks.h"
#include "Tavrin/Projects/RowMenuEntry.h"
#include "Tavrin/ReadModel/GitHubRepo.h"
#include "Tavrin/Store/PriorityProject.h"

#include <QStringList>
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
    // The table's rows as they are now, found by what their controls carry: a local project by
    // its id text, a GitHub-only repository by its slug; absent when no such row is shown.
    struct Rows {
        std::function<std::optional<PriorityProject>(const QString& idText)> local;
        std::function<std::optional<GitHubRepo>(const QString& slug)> remote;
        // The providers of a project's costs not yet saved (by folder path); none when unset.
        std::function<QStringList(const QString& path)> costProviders;
    };

    RowActions(WibbeltStore& store, Rows rows, RowHooks hooks);

    // The steering menu of the row whose id text this is, built afresh from the steering row,
    // the running work and the costs; empty (no menu) for a GitHub-only row or a project
    // without a steering row.
    std::vector<RowMenuEntry> menuFor(const QString& idPayload) const;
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
