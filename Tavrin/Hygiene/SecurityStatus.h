#pragma once

// Whether the machine's protections are on, each read where a user without root rights can read
// it: the disk's encryption (a LUKS or other dm-crypt device on the chain below the root file
// system, from /proc and /sys), Secure Boot (the firmware's variable, else mokutil), the
// confinement of programs by AppArmor (the kernel's security folder, else aa-enabled) and the
// firewall (ufw or nft where they answer, and the ufw, firewalld and nftables units through
// systemctl). What cannot be read stays unknown, and unknown is never on. Blocking; every tool
// runs at most 20 s.

#include <QString>

#include <optional>
#include <stop_token>

namespace tavrin::Freigaben {

struct Status {
    std::optional<bool> fileVault; // the disk is encrypted
    std::optional<bool> sip; // Secure Boot
    std::optional<bool> gatekeeper; // AppArmor confines programs
    std::optional<bool> firewall;
    bool operator==(const Status&) const = default;

    // Every protection is known and on.
    bool allOn() const;
};

// The folder that stands before /proc, /sys and /etc: empty for the machine itself, or
// TAVRIN_SECURITY_ROOT, where tests stand a machine of their own in.
QString machineRoot();
Status status(std::stop_token stop = {}, const QString& root = {});

} // namespace tavrin::Freigaben
