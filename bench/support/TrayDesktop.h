#pragma once

// The desktop the tray application runs on in the benchmarks: a virtual X display with a real
// system tray (Xvfb and trayer, as the tray tests use them) and a private session bus, all
// ended with the object; and the temporary home the program reads, with generated projects.

#include "bench/support/OwnedProcess.h"

#include <QString>

#include <xcb/xcb.h>

namespace tavrin::bench {

// Every support folder of the program below `home`, so that it reads what this run wrote, and
// its temporary folder beside it.
void useHome(const QString& home);

// `count` generated projects with records in the watch folder `root`, and the configuration
// watching it in the defaults domain of the program of this build (the release build reads the
// release domain, as the program does). Returns the sum of their gem scores.
qint64 writeProjectsHome(const QString& root, int count);

// Whether the program's log holds `line`.
bool logSays(const QByteArray& line);

// The tray application of this build folder.
QString tavrinProgram();

// The virtual display with its tray, and the session bus the program finds there.
class TrayDesktop final {
public:
    TrayDesktop();
    ~TrayDesktop();
    TrayDesktop(const TrayDesktop&) = delete;
    TrayDesktop& operator=(const TrayDesktop&) = delete;

    // Whether an icon is embedded: the panel has grown to take it in.
    bool showsIcon() const;

private:
    int panelWidth() const;
    // trayer's top-level window, named "panel".
    xcb_window_t findPanel() const;

    OwnedProcess m_xvfb;
    OwnedProcess m_bus;
    OwnedProcess m_tray;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_panel = 0;
};

} // namespace tavrin::bench
