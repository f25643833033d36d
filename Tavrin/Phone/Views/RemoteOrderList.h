#pragma once

// The remote orders on the report's page: one row per card, newest first, drawn anew whenever
// the cards change; Undo goes to the store.

#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class RemoteOrderStore;

class RemoteOrderList final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteOrderList)

public:
    explicit RemoteOrderList(RemoteOrderStore& orders, QWidget* parent = nullptr);

private:
    void refresh();

    RemoteOrderStore& m_orders;
    QVBoxLayout* m_layout;
};

} // namespace tavrin
