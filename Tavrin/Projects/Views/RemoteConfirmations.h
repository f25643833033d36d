#pragma once

// The project list's confirmations for repositories that exist only on GitHub, opened
// window-modal over the page: archiving in bulk or one at a time asks plainly (it is
// reversible); deleting one needs its exact name (RemoteDeleteDialog). Each returns the dialog
// it opened, which deletes itself when closed.

#include "Tavrin/ReadModel/GitHubRepo.h"

#include <vector>

class QDialog;
class QWidget;

namespace tavrin {

class LifecycleRequests;

namespace RemoteConfirmations {

QDialog* askBulkArchive(LifecycleRequests& lifecycle, std::vector<GitHubRepo> repos, QWidget* parent);
QDialog* askArchive(LifecycleRequests& lifecycle, GitHubRepo repo, QWidget* parent);
QDialog* askDelete(LifecycleRequests& lifecycle, GitHubRepo repo, QWidget* parent);

} // namespace RemoteConfirmations

} // namespace tavrin
