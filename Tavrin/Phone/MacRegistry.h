#pragma once

// Who takes part in the exchange: this computer's lasting id, its entry in the shared registry
// record "macs", its published project list "mac-ID" (names, paths and the phone's snapshot),
// the other computers, and the local file of callouts whose storing was put off.

#include "Tavrin/Phone/OtherMac.h"
#include "Tavrin/Phone/RecordStore.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <stop_token>
#include <utility>
#include <vector>

namespace tavrin::ZurufCloudSync {

// What one run has done already: it registers and makes the collection at most once.
struct RunFlags {
    bool registered = false;
    bool zoneSaved = false;
};

inline const QString registryName = QStringLiteral("macs");
inline const QString projectListType = QStringLiteral("Projektliste");

QString macIdPath();
QString deferredPath();
// The id in the file (trimmed), or a new one written there.
QString macID(const QString& path);
// The name this computer shows, or "Mac" without one.
QString hostName(const QString& machineName);

// Enters `id` under `host` in the registry. Throws RecordStoreError.
void registerMac(RecordStore& store, RunFlags& flags, const QString& id, const QString& host, std::stop_token stop);
// Replaces this computer's project list and registers it. Throws RecordStoreError.
void publish(RecordStore& store, RunFlags& flags, const QString& id, const QString& host,
             const std::vector<std::pair<QString, QString>>& projects, const QString& para, std::stop_token stop);
// The other registered computers that have published, in registry order; empty on any failure.
QList<OtherMac> otherMacs(RecordStore& store, const QString& id, std::stop_token stop);

// The callouts whose storing was put off, with when; entries a day old or older are not written.
void saveDeferred(const QString& path, const QHash<QUuid, QDateTime>& deferred, const QDateTime& now);
QHash<QUuid, QDateTime> loadDeferred(const QString& path);

} // namespace tavrin::ZurufCloudSync
