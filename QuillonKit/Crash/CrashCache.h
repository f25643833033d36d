#pragma once

// The crashes of earlier runs until the kit has filed them: one JSON array under "crash_cache",
// oldest first. The list is read element by element, so one damaged record costs only itself;
// whatever could not be read is kept aside before the next write replaces it. One mutex keeps
// overlapping adds and removals from writing over each other.

#include "QuillonKit/Crash/CachedCrash.h"
#include "QuillonKit/Storage/QVNStorage.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tavrin::quillon {

class CrashCache final {
public:
    explicit CrashCache(std::shared_ptr<QVNStorage> storage, std::function<QDateTime()> clock = {});

    static QString storageKey();
    // The records of a stored list that decode; `damaged` says whether anything was left out.
    // Throws json::DecodeError when the bytes are no JSON array.
    static std::vector<CachedCrash> decodeList(const QByteArray& bytes, bool* damaged = nullptr);

    void add(const QString& summary, const QString& details);
    std::vector<CachedCrash> peekAll();
    void remove(const QString& id);
    qsizetype count();

private:
    std::vector<CachedCrash> read();
    void write(const std::vector<CachedCrash>& crashes);

    std::shared_ptr<QVNStorage> m_storage;
    std::function<QDateTime()> m_clock;
    std::mutex m_mutex;
};

} // namespace tavrin::quillon
