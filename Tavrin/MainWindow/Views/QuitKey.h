#pragma once

// Ctrl+Q in any window of the program: a sheet or dialog over the main window (a goal, a
// to-do, a confirmation) blocks the main window's own shortcut, and the key would do nothing
// until the user closed it. Watches the application's key presses; the main window's action
// takes the key first wherever it is not blocked.

#include <QObject>

namespace tavrin {

class QuitKey final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuitKey)
public:
    // Watches the application's events until it goes.
    explicit QuitKey(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tavrin
