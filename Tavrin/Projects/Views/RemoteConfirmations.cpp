/*
 * Opens the questions asked before GitHub repositories are archived or deleted. Each function
 * returns while its dialog is still open, and the request is sent later, from the answer.
 * Archiving shares one plain question and sends its request from a callback; the delete dialog is
 * given the requests object and sends its own. That object is held by reference throughout, so it
 * must outlive any open dialog.
 */
#include "Tavrin/Projects/Views/RemoteConfirmations.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/Lifecycle/LifecycleRequests.h"
#include "Tavrin/Projects/RemoteRepoTexts.h"
#include "Tavrin/Projects/Views/RemoteDeleteDialog.h"
#include "common/PlatformText.h"

#include <functional>

namespace tavrin::RemoteConfirmations {
namespace {

// A plain question with one action button and Cancel; `confirmed` runs only for the action.
QDialog* openQuestion(const QString& title, const QString& message, const QString& button,
                      std::function<void()> confirmed, QWidget* parent)
{
    return Confirmation::askThen(*parent,
                                 {.title = PlatformText::shown(title),
                                  .message = PlatformText::shown(message),
                                  .confirm = PlatformText::literalOnControl(button)},
                                 std::move(confirmed));
}

QDialog* shown(QDialog* dialog)
{
    // Since open() returns at once, the dialog has to live on the heap and free itself; callers
    // must not use the pointer after it closes. Modality is set before showing because a visible
    // window would not take it up.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    return dialog;
}

} // namespace

QDialog* askBulkArchive(LifecycleRequests& lifecycle, std::vector<GitHubRepo> repos, QWidget* parent)
{
    // The callback needs only the slugs, copied in the order of the rows; the full records serve
    // the message.
    QStringList slugs;
    for (const GitHubRepo& repo : repos)
        slugs << repo.slug;
    const auto count = qsizetype(repos.size());
    // The list is the one taken at the click; repositories that stop being proposed meanwhile stay in it.
    return openQuestion(
        RemoteRepoTexts::bulkArchiveTitle(count), RemoteRepoTexts::bulkArchiveMessage(repos),
        RemoteRepoTexts::bulkArchiveButton(count), [&lifecycle, slugs] { lifecycle.archiveRemote(slugs); }, parent);
}

QDialog* askArchive(LifecycleRequests& lifecycle, GitHubRepo repo, QWidget* parent)
{
    // The slug is copied into the callback, as `repo` is gone by the time the user answers.
    return openQuestion(
        RemoteRepoTexts::archiveTitle(repo), RemoteRepoTexts::archiveMessage(), QStringLiteral("Archive"),
        [&lifecycle, slug = repo.slug] { lifecycle.archiveRemoteRepo(slug); }, parent);
}

QDialog* askDelete(LifecycleRequests& lifecycle, GitHubRepo repo, QWidget* parent)
{
    return shown(new RemoteDeleteDialog(lifecycle, std::move(repo), parent));
}

} // namespace tavrin::RemoteConfirmations
