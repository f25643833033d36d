#pragma once

// The legend popover of the project list: what the badges, the proposal's words and colours and
// the columns mean. A fixed-size popup whose content scrolls.

#include <QFrame>

namespace tavrin {

class ProjectListLegend final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectListLegend)

public:
    explicit ProjectListLegend(QWidget* parent = nullptr);

    // Opens below-left of the point, kept on the screen.
    void popUp(const QPoint& at);
    QStringList texts() const;
};

} // namespace tavrin
