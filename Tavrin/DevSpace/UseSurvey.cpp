#include "Tavrin/DevSpace/UseSurvey.h"

#include "Tavrin/DevSpace/FolderOpenWatch.h"
#include "Tavrin/DevSpace/FolderUsers.h"

#include <algorithm>

namespace tavrin {

UseSurvey::UseSurvey(QStringList folders, Clock clock) : m_folders(std::move(folders)), m_clock(std::move(clock))
{
}

UseSurvey::~UseSurvey() = default;

bool UseSurvey::serves(const QStringList& folders) const
{
    const std::lock_guard lock(m_lock);
    if (m_lookedAt && m_clock() - *m_lookedAt > freshFor)
        return false;
    return std::all_of(folders.begin(), folders.end(),
                       [this](const QString& folder) { return m_folders.contains(folder); });
}

bool UseSurvey::look(std::stop_token stop) const
{
    const std::lock_guard lock(m_lock);
    if (!m_used) {
        // Begun before the look, so that what is opened after a process was read is still seen.
        m_watch = std::make_unique<FolderOpenWatch>(m_folders);
        m_used = FolderUsers::usedEach(m_folders, std::move(stop));
        if (m_used)
            m_lookedAt = m_clock();
    }
    return m_used.has_value();
}

std::optional<QString> UseSurvey::inUse(const QString& folder, std::stop_token stop) const
{
    const qsizetype index = m_folders.indexOf(folder);
    if (index < 0 || !look(stop))
        return FolderUsers::inUse(folder, stop);
    // In use when the look was taken: asked again in full, it may have been let go since. Opened
    // since: what was opened may be mapped now and closed again.
    if (m_used->at(std::size_t(index)) || touchedSinceLook(index))
        return FolderUsers::inUse(folder, stop);
    // Unused then and nothing opened since: a process may have come to work in it, or to hold a
    // path descriptor of something in it, which no event tells of.
    return FolderUsers::workingOrOpenIn(folder, stop);
}

bool UseSurvey::touchedSinceLook(qsizetype index) const
{
    const std::lock_guard lock(m_lock);
    return !m_watch || m_watch->touched(index);
}

} // namespace tavrin
