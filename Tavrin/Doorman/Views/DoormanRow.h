#pragma once

// One look-alike match: the new project, "resembles", the older one (each opens its page), the
// reason, and the two answers: merge into the older project (undoable in the steering) or stands
// alone (never asked again). Neither asks for confirmation. Shown in a project's decision block.

#include "Tavrin/Doorman/Doorman.h"

#include <QWidget>

namespace tavrin {

class DoormanStore;

class DoormanRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoormanRow)

public:
    DoormanRow(DoormanStore& doorman, Doorman::Match match, QWidget* parent = nullptr);

private:
    DoormanStore& m_doorman;
    Doorman::Match m_match;
};

} // namespace tavrin
