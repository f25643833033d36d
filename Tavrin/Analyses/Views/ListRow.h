#pragma once

// One row of a list column: a title, a subtitle under it, and whether it is the selected one.
// Clicking it tells `chosen`.

#include "Tavrin/Analyses/Views/FontRoles.h"

#include <QFrame>

class QLabel;

namespace tavrin {

class ListRow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListRow)

public:
    ListRow(const QString& title, const QString& subtitle, bool selected, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    bool selected() const { return m_selected; }

Q_SIGNALS:
    void chosen();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    bool m_selected;
    FontRoles m_fonts;
};

} // namespace tavrin
