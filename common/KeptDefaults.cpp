#include "common/KeptDefaults.h"

#include "common/CommonLog.h"
#include "common/Defaults.h"
#include "common/GuardedWriteError.h"
#include "common/QuitStop.h"
#include "common/SerialLane.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin::keptDefaults {

namespace {

struct KeptChanges {
    std::vector<std::pair<QString, Change>> changes; // in the order made, one per key
    bool writing = false;
};

QMutex keptMutex;
std::map<QString, KeptChanges> keptChanges;
std::function<void(const QString&, bool)> keptTeller;

void applyChanges(const std::vector<std::pair<QString, Change>>& changes, QJsonObject& object)
{
    for (const auto& [key, change] : changes) {
        if (change)
            object.insert(key, *change);
        else
            object.remove(key);
    }
}

// Tells on the GUI thread, whichever thread it is called on.
void tellOnGuiThread(const QString& text, bool failure = false)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(application, [text, failure] {
        std::function<void(const QString&, bool)> hook;
        {
            const QMutexLocker locker(&keptMutex);
            hook = keptTeller;
        }
        if (hook)
            hook(text, failure);
    });
}

SerialLane& keptLane()
{
    // Kept changes still go out at the quit, within the pool's grace.
    static SerialLane* const writes = new SerialLane(SerialLane::AtQuit::Finish);
    return *writes;
}

// The keys of `changes`, for the log.
QString keysOf(const std::vector<std::pair<QString, Change>>& changes)
{
    QStringList keys;
    for (const auto& change : changes)
        keys << change.first;
    return keys.join(QStringLiteral(", "));
}

// Writes what is kept for `domain` until nothing is, each attempt waiting the lock's bounded time.
// Past the quit one attempt more waits that time; what it cannot write is logged as not saved, as
// the user can no longer be told. A refusal is told at the end even when a later round wrote.
void writeKept(const QString& domain)
{
    std::optional<QString> refused;
    for (;;) {
        std::vector<std::pair<QString, Change>> changes;
        {
            const QMutexLocker locker(&keptMutex);
            changes = keptChanges[domain].changes;
        }
        const bool afterQuit = quitStop::requested();
        bool written = false;
        QString refusal;
        try {
            written = Defaults(domain).write([&changes](QJsonObject& object) { applyChanges(changes, object); });
            if (!written)
                refusal = QStringLiteral("%1 could not be written").arg(Defaults(domain).filePath());
        } catch (const GuardedWriteError& error) {
            if (error.held() && !afterQuit)
                continue; // the other program still holds it: try again
            refusal = QString::fromUtf8(error.what());
        }
        if (!written) {
            qCWarning(lcCommon).noquote()
                << QStringLiteral("Defaults %1: %2 not saved (%3)").arg(domain, keysOf(changes), refusal);
            refused = refused.value_or(refusal);
        }
        const QMutexLocker locker(&keptMutex);
        KeptChanges& entry = keptChanges[domain];
        // What was written, or refused, goes; a change made meanwhile stays for the next round.
        std::erase_if(entry.changes, [&changes](const std::pair<QString, Change>& change) {
            return std::find(changes.begin(), changes.end(), change) != changes.end();
        });
        if (!entry.changes.empty())
            continue;
        keptChanges.erase(domain);
        if (!refused)
            tellOnGuiThread(QStringLiteral("Settings saved: another program had held them"));
        else
            tellOnGuiThread(QStringLiteral("Settings not saved (") + *refused + u')', true);
        return;
    }
}

} // namespace

bool waiting(const QString& domain)
{
    const QMutexLocker locker(&keptMutex);
    return keptChanges.contains(domain);
}

void keep(const QString& domain, const QString& key, Change change)
{
    bool first = false;
    bool start = false;
    {
        const QMutexLocker locker(&keptMutex);
        first = !keptChanges.contains(domain);
        KeptChanges& entry = keptChanges[domain];
        std::erase_if(entry.changes, [&key](const std::pair<QString, Change>& kept) { return kept.first == key; });
        entry.changes.emplace_back(key, std::move(change));
        start = !entry.writing;
        entry.writing = true;
    }
    if (first) {
        qCWarning(lcCommon).noquote()
            << QStringLiteral("Defaults %1: another program holds the lock; changes kept until it lets go").arg(domain);
        tellOnGuiThread(
            QStringLiteral("Settings wait for another program that holds them; they are saved once it lets go"));
    }
    if (start)
        keptLane().post([domain] { writeKept(domain); });
}

QJsonObject applied(const QString& domain, QJsonObject object)
{
    const QMutexLocker locker(&keptMutex);
    if (const auto found = keptChanges.find(domain); found != keptChanges.end())
        applyChanges(found->second.changes, object);
    return object;
}

void setTell(std::function<void(const QString&, bool)> tell)
{
    const QMutexLocker locker(&keptMutex);
    keptTeller = std::move(tell);
}

} // namespace tavrin::keptDefaults
