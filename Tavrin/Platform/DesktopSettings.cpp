/*
 * Maps a settings address to a Place by its scheme, pane and anchor, and a Place to a program to
 * start. Each place has a fixed list of candidates; opening ranks them for the running desktop,
 * looks them up through ToolLocator and keeps the best one found. For a place where none is found,
 * whereToLook has a sentence to show instead. Nothing is remembered between calls, so the three
 * functions can be used in any order.
 */
#include "Tavrin/Platform/DesktopSettings.h"

#include "common/ToolLocator.h"

#include <vector>

namespace tavrin::DesktopSettings {
namespace {

const QString settingsScheme = QStringLiteral("x-apple.systempreferences");

// Decides only the preference in rank; tool ranks the same on every desktop.
enum class Family { gnome, kde, tool };

struct Candidate {
    Family family;
    QString program;
    QStringList arguments;
};

std::vector<Candidate> gnome(const QString& panel)
{
    return {{Family::gnome, QStringLiteral("gnome-control-center"), {panel}}};
}

// Plasma 6 names it systemsettings, Plasma 5 systemsettings5.
std::vector<Candidate> kde(const QString& module)
{
    return {{Family::kde, QStringLiteral("systemsettings"), {module}},
            {Family::kde, QStringLiteral("systemsettings5"), {module}}};
}

// The order of the parts is kept and matters: of several candidates with equal rank, opening takes
// the first one found.
std::vector<Candidate> joined(std::vector<std::vector<Candidate>> parts)
{
    std::vector<Candidate> all;
    for (std::vector<Candidate>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<Candidate> candidates(Place place)
{
    switch (place) {
    case Place::firewall:
        // GNOME has no firewall panel: the front ends of ufw and firewalld stand in.
        return joined(
            {kde(QStringLiteral("kcm_firewall")),
             {{Family::tool, QStringLiteral("gufw"), {}}, {Family::tool, QStringLiteral("firewall-config"), {}}}});
    case Place::diskEncryption:
        // Both have rank 2 whatever the desktop, so gnome-disks is taken whenever it is found, on
        // KDE too.
        return {{Family::tool, QStringLiteral("gnome-disks"), {}},
                {Family::tool, QStringLiteral("partitionmanager"), {}}};
    case Place::systemProtection:
        return gnome(QStringLiteral("firmware-security"));
    case Place::camera:
        return joined({gnome(QStringLiteral("camera")), kde(QStringLiteral("kcm_flatpak"))});
    case Place::microphone:
        return joined({gnome(QStringLiteral("microphone")), kde(QStringLiteral("kcm_flatpak"))});
    case Place::appPermissions:
        return joined({gnome(QStringLiteral("applications")), kde(QStringLiteral("kcm_flatpak"))});
    }
    // Reached only by a value outside the enumeration; the empty list makes opening return none.
    return {};
}

// The running desktop's own settings before the other's; tools last.
int rank(Family family, const QString& desktop)
{
    // The variable is a colon-separated list: "ubuntu:GNOME" splits into "ubuntu" and "GNOME", so
    // GNOME gets 0 and KDE 1. An empty or unknown desktop ranks the same way.
    const bool onKde = desktop.split(u':').contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
    switch (family) {
    case Family::gnome:
        return onKde ? 1 : 0;
    case Family::kde:
        return onKde ? 0 : 1;
    case Family::tool:
        break;
    }
    return 2;
}

} // namespace

std::optional<Place> placeOf(const QUrl& address)
{
    if (address.scheme() != settingsScheme)
        return std::nullopt;
    // In "x-apple.systempreferences:pane?Privacy_Camera" the path is "pane" and the query
    // "Privacy_Camera".
    const QString pane = address.path();
    const QString anchor = address.query();
    if (pane.contains(QStringLiteral("Network-Settings")) || anchor == u"Firewall")
        return Place::firewall;
    if (anchor == u"FileVault")
        return Place::diskEncryption;
    if (anchor == u"Privacy_Camera")
        return Place::camera;
    if (anchor == u"Privacy_Microphone")
        return Place::microphone;
    // Has to stay below the camera and microphone tests, whose anchors begin with "Privacy" as
    // well.
    if (anchor.startsWith(u"Privacy"))
        return Place::appPermissions;
    // Any other pane or anchor, a missing one included, ends here, so only a foreign scheme gives
    // none.
    return Place::systemProtection;
}

std::optional<Opening> opening(Place place, const QStringList& folders, const QString& desktop)
{
    std::optional<Opening> best;
    // Read only once best is set, so the starting 0 rules out no candidate.
    int bestRank = 0;
    for (const Candidate& candidate : candidates(place)) {
        const int candidateRank = rank(candidate.family, desktop);
        // Skipping before the lookup spares a search that could not win. For the camera on KDE,
        // gnome-control-center (rank 1) gives way to systemsettings (rank 0) if that is found, and
        // systemsettings5 is then not looked up.
        if (best && candidateRank >= bestRank)
            continue;
        const std::optional<QString> found = ToolLocator::locate(candidate.program, folders);
        if (!found)
            continue;
        best = Opening{*found, candidate.arguments};
        bestRank = candidateRank;
    }
    return best;
}

QString whereToLook(Place place)
{
    switch (place) {
    case Place::firewall:
        return QStringLiteral("No firewall settings on this desktop: “sudo ufw status” in a terminal shows the "
                              "firewall, “sudo ufw enable” turns it on.");
    case Place::diskEncryption:
        return QStringLiteral("No disk settings on this desktop: a disk is encrypted when it is set up; "
                              "“lsblk -o NAME,TYPE” lists an encrypted one as “crypt”.");
    case Place::systemProtection:
        return QStringLiteral("No security settings on this desktop: Secure Boot is set in the firmware setup, "
                              "“sudo aa-status” shows AppArmor.");
    case Place::camera:
    case Place::microphone:
    case Place::appPermissions:
        break;
    }
    return QStringLiteral("No settings for app permissions on this desktop: “flatpak override --user” in a "
                          "terminal changes what a Flatpak app may do.");
}

} // namespace tavrin::DesktopSettings
