#pragma once

// The turns the user's in-use checks take, across every process of this program (the tray's and
// the MCP server's side by side): any number look at /proc at once, and a check that must look
// down a folder's tree for a file the kernel names no path for looks alone. That look holds a
// descriptor inside the tree, which another check looking at this process meanwhile would take
// for a file held open there, and keep the folder for no one.
//
// The turns are locks of an open file (let go when it closes or its process ends) on two bytes of
// one file in the user's runtime folder: the second byte is the turn, shared or alone; a check
// waiting to go alone holds the first, so that checks starting meanwhile wait behind it and two
// checks looping at once each get their turns.

#include <QString>

#include <chrono>
#include <stop_token>

namespace tavrin {

class CheckTurn final {
public:
    enum class Kind { shared, alone };
    // How long a check waits for the others' turns: each lasts one check, a shared one as long as a
    // whole look at /proc on a busy machine.
    static constexpr std::chrono::milliseconds wait{120'000};

    // Waits for a turn of `kind` until `wait` has passed or the check is stopped.
    CheckTurn(Kind kind, std::stop_token stop, std::chrono::milliseconds wait = CheckTurn::wait);
    ~CheckTurn();
    CheckTurn(const CheckTurn&) = delete;
    CheckTurn& operator=(const CheckTurn&) = delete;

    // Whether the turn was had; true as well where the runtime folder keeps no turns file, as no
    // check then takes turns.
    bool held() const { return m_held; }

    // The file the turns are kept on, in the runtime folder as it was at the first look.
    static QString path();

private:
    int m_fd = -1;
    bool m_held = false;
};

} // namespace tavrin
