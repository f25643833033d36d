#pragma once

// The user's other machines, read from the fleet folder that the mesh's own tooling fills
// ("health.json", "deliveries.json", "brain.json"), and the address of the mesh's control room
// on the brain machine, found through the tailscale tool. Reads only.

#include "Tavrin/Hygiene/FleetMachine.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

struct FleetReport {
    std::vector<FleetMachine> machines; // most attention first, then by name
    std::optional<QString> own;
    std::optional<QUrl> brain;
    std::optional<QDateTime> checkedAt;
    bool operator==(const FleetReport&) const = default;
};

namespace FleetStatus {

// BRUMMHOLT_FLEET_DIR when set, else ~/.config/brummholt/fleet.
QString defaultDir();
std::optional<FleetReport> load(const QString& folder);
std::optional<FleetReport> parse(const QByteArray& health, const std::optional<QByteArray>& deliveries,
                                 const std::optional<QString>& own);

std::optional<QDateTime> date(const QJsonValue& value);
std::optional<double> number(const QJsonValue& value);
QStringList problems(const QJsonObject& security);

// The tailscale name of the peer with this address in `tailscale status --json` output.
std::optional<QString> dnsName(const QByteArray& status, const QString& ip);
// The brain's control room: https on its tailscale name, else the brain's own address.
std::optional<QUrl> leitstandURL(const std::optional<QUrl>& brain, std::stop_token stop = {});

} // namespace FleetStatus

} // namespace tavrin
