#pragma once

// The line above the project table that counts the repositories only on GitHub and offers to
// archive those the steering rules propose: "Only on GitHub: N repos · A proposed for
// archiving" and, when A is not 0, "Archive All A on GitHub…" (asks first; disabled while a
// bulk archive runs). The page hands it its GitHub-only rows; without any it hides.

#include "Tavrin/ReadModel/GitHubRepo.h"

#include <QDateTime>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;

namespace tavrin {

class LifecycleReading;
class LifecycleRequests;

class RemoteBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteBar)

public:
    RemoteBar(const LifecycleReading& reading, LifecycleRequests& requests, QWidget* parent = nullptr);

    // The repositories of the page's GitHub-only rows, in row order; proposals are taken at `now`.
    void setRepos(const std::vector<GitHubRepo>& repos, const QDateTime& now);

    QString text() const;
    QPushButton* archiveAllButton() const { return m_archiveAll; }

private:
    void updateRunning();

    const LifecycleReading& m_reading;
    LifecycleRequests& m_requests;
    QLabel* m_text;
    QPushButton* m_archiveAll;
    std::vector<GitHubRepo> m_proposed;
};

} // namespace tavrin
