#pragma once

// A virtual X display (Xvfb) of the test's own, made this process's DISPLAY, and xdotool to
// type on it as a user would.

#include "tests/support/HelperServer.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::test {

class XvfbDisplay final {
public:
    // Starts Xvfb on a free display number with a screen of `size` and sets DISPLAY; fails the
    // test when it cannot.
    explicit XvfbDisplay(QSize size = QSize(1024, 768));
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    const QString& display() const { return m_display; }
    bool running() const;

    // Runs xdotool with `arguments` on the display of DISPLAY; true when it succeeded.
    static bool xdotool(const QStringList& arguments);

private:
    std::optional<HelperServer> m_server;
    QString m_display;
    QByteArray m_previous;
};

} // namespace tavrin::test
