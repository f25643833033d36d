/*
 * Turns a project item and its git summary into a delete warning and opens the confirmation dialog
 * with it, without waiting for the answer.
 */
#include "Tavrin/Projects/Views/ProjectDeletion.h"

#include "Tavrin/Lifecycle/DeleteWarning.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/Views/DeleteProjectDialog.h"
#include "Tavrin/Steering/RepoOwnership.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::ProjectDeletion {

DeleteProjectDialog* ask(WibbeltStore& store, const SteeringItem& item, const std::optional<GitSummary>& git,
                         QWidget* parent)
{
    DeleteWarning::Input input;
    input.projectName = item.name;
    input.notYours = item.notYours();
    input.isFork = item.isFork;
    // Without a GitHub address the warning gets no slug.
    input.slug = item.githubUrl ? RepoOwnership::repoSlug(*item.githubUrl) : std::nullopt;
    input.git = git;
    auto* dialog = new DeleteProjectDialog(store.slice<LifecycleStore>(), item.id, item.name,
                                           DeleteWarning::of(input), std::nullopt, parent);
    // The returned pointer is good only until the dialog closes; a caller that keeps it needs a
    // QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace tavrin::ProjectDeletion
