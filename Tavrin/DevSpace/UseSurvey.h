#pragma once

// The in-use check of a batch of removals: one look over /proc for all of the batch's folders,
// taken when the first of them is checked, then for each folder right before it goes either the
// full check again (the look found it in use) or a cheap one. Reading every process's maps once
// per removal cost more than the removals themselves, and reading every open file as much again
// on a busy machine. The cheap check reads the working folders and open files; where nothing in
// the folder's tree was opened since the look (FolderOpenWatch, begun before it), only the working
// folders. A folder the survey was not made for gets the full check. Safe to use from several
// threads; blocking: run it on the I/O pool.

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

class FolderOpenWatch;

class UseSurvey final {
public:
    // A look older than this is taken again for the folders still to go: what it saw grows stale.
    static constexpr std::chrono::seconds freshFor{30};

    explicit UseSurvey(QStringList folders);
    ~UseSurvey();

    // Whether the survey was made for every one of the folders and its look is not stale.
    bool serves(const QStringList& folders) const;
    // Why `folder` must stay now, as FolderUsers::inUse says it; nothing when it may go.
    std::optional<QString> inUse(const QString& folder, std::stop_token stop = {}) const;

private:
    // The look over /proc, taken once; false when /proc could not be read.
    bool look(std::stop_token stop) const;
    // Whether something in folders[index]'s tree was opened since the look, or may have been.
    bool touchedSinceLook(qsizetype index) const;

    QStringList m_folders;
    mutable std::mutex m_lock;
    mutable std::optional<std::chrono::steady_clock::time_point> m_lookedAt;
    mutable std::optional<std::vector<bool>> m_used;
    mutable std::unique_ptr<FolderOpenWatch> m_watch;
};

} // namespace tavrin
