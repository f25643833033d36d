#pragma once

// One of the four large tiles at the top of the sidebar: the page's icon in a coloured circle,
// its badge and its title.

#include "Tavrin/MainWindow/Views/ShellTexts.h"

#include <QAbstractButton>
#include <QFont>
#include <QRectF>

namespace tavrin {

class SidebarTile final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidebarTile)
public:
    SidebarTile(MainList list, QWidget* parent = nullptr);

    void setBadge(std::optional<ShellBadge> badge);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    MainList list() const { return m_list; }

    QSize sizeHint() const override;
    // False while the title is cut short for want of room.
    bool showsWholeTitle() const;
    // The title's font: the design size, a little smaller in a narrow column.
    QFont titleFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF titleBox() const;

    MainList m_list;
    std::optional<ShellBadge> m_badge;
    bool m_selected = false;
};

} // namespace tavrin
