#pragma once

// Whether the machine's protections are on, each read from the system's own tool: the disk's
// encryption (a LUKS volume in lsblk), Secure Boot (mokutil), the confinement of programs
// (AppArmor) and the firewall (ufw, else nftables). A tool that is missing, fails or says
// nothing leaves its field unknown. Blocking; every tool runs at most 20 s.

#include <optional>
#include <stop_token>

namespace tavrin::Freigaben {

struct Status {
    std::optional<bool> fileVault; // the disk is encrypted
    std::optional<bool> sip; // Secure Boot
    std::optional<bool> gatekeeper; // AppArmor confines programs
    std::optional<bool> firewall;
    bool operator==(const Status&) const = default;
};

Status status(std::stop_token stop = {});

} // namespace tavrin::Freigaben
