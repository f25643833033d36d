#pragma once

// What the detail column shows when its route opens nothing: the current list's icon and an
// invitation to pick an item; blank while no watch folder is configured.

#include "Tavrin/Store/MainList.h"

#include <QWidget>

class QLabel;

namespace tavrin {

class DetailEmptyState final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailEmptyState)
public:
    explicit DetailEmptyState(QWidget* parent = nullptr);

    void show(MainList list, bool hasWatchFolder);
    // The symbol name shown, empty while blank.
    QString shownSymbol() const;

private:
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_hint;
};

} // namespace tavrin
