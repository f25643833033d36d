#pragma once

// The project list's confirmations for repositories that exist only on GitHub, opened
// window-modal over the page: archiving in bulk or one at a time asks plainly (it is
// reversible); deleting one needs its exact name (RemoteDeleteDialog). Each returns the dialog
// it opened, which deletes itself when closed.

#include "Tavrin/Lifecycle/GitHubRepo.h"

#include <vector>

class QDialog;
class QWidget;

namespace tavrin {

class LifecycleStore;

namespace RemoteConfirmations {

QDialog* askBulkArchive(LifecycleStore& lifecycle, std::vector<GitHubRepo> repos, QWidget* parent);
QDialog* askArchive(LifecycleStore& lifecycle, GitHubRepo repo, QWidget* parent);
QDialog* askDelete(LifecycleStore& lifecycle, GitHubRepo repo, QWidget* parent);

} // namespace RemoteConfirmations

} // namespace tavrin
