#pragma once

// The in-use check of a batch of removals: one look over /proc for all of the batch's folders,
// taken when the first of them is checked, then for each folder right before it goes either the
// full check again or a cheap one. Reading every process's maps once per removal cost more than
// the removals themselves. The full check goes to a folder the look found in use and to one
// whose tree something opened since the look (FolderOpenWatch, begun before it): an opened file
// may be mapped and closed again (a program started, a library loaded), and only the maps show
// it then. Any other folder gets the cheap check, the working folders, roots and open files: a
// path descriptor (O_PATH), a change of folder or of root makes no event. A folder the survey was
// not made for gets the full check. Safe to use from several threads; blocking: run it on the I/O
// pool.

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

class FolderOpenWatch;

class UseSurvey final {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A look older than this is taken again for the folders still to go: what it saw grows stale.
    static constexpr std::chrono::seconds freshFor{30};

    // `clock` tells how old the look is.
    explicit UseSurvey(QStringList folders, Clock clock = &std::chrono::steady_clock::now);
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
    Clock m_clock;
    mutable std::mutex m_lock;
    mutable std::optional<std::chrono::steady_clock::time_point> m_lookedAt;
    mutable std::optional<std::vector<bool>> m_used;
    mutable std::unique_ptr<FolderOpenWatch> m_watch;
};

} // namespace tavrin
