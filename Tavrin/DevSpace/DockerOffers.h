#pragma once

// The local Docker engine's reclaimable space: stopped containers, build cache and images no
// container uses, measured through the docker client and cleared by its own prunes.

#include "Tavrin/DevSpace/DiskOffer.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::DockerOffers {

struct Engine final {
    QString program;
    // "default", or "rootless" for a rootless daemon of the user's own.
    QString context;
};

struct Row final {
    int total = 0;
    int active = 0;
    qint64 size = 0;
    qint64 reclaimable = 0;
};

// What the prunes did: the space they report reclaimed, and whether any of them succeeded.
struct Cleanup final {
    qint64 reclaimed = 0;
    bool succeeded = false;
};

// The docker client and the context of the local engine, or nothing without a client.
std::optional<Engine> localDocker();
// "2.5GB (45%)" → 2,500,000,000; decimal units.
std::optional<qint64> parseDockerSize(const QString& text);
// The rows of `docker system df --format '{{json .}}'` by their type.
QMap<QString, Row> parseDockerRows(const QString& text);
qint64 cleanupBytes(const QMap<QString, Row>& rows, const QString& imageLines, const QSet<QString>& running);

std::vector<DiskOffer> dockerCleanup(std::stop_token stop = {});
std::vector<DiskOffer> dockerImages(std::stop_token stop = {});
Cleanup runDockerCleanup(std::stop_token stop = {});
// `image prune -a`: the piece of its output that reports the space reclaimed, or nothing when
// it failed or no engine is found.
std::optional<QString> pruneImages(std::stop_token stop = {});

} // namespace tavrin::DockerOffers
