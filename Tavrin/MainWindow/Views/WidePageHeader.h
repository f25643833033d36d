#pragma once

// The bar above a wide page: the way back to the list page (labelled with its title) and the
// page's title. Going back clears the selection, so the window shows its three columns again.

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Store/MainList.h"

#include <QWidget>

class QToolButton;

namespace tavrin {

class WibbeltStore;

class WidePageHeader final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidePageHeader)
public:
    explicit WidePageHeader(WibbeltStore& store, QWidget* parent = nullptr);

    // The list the back button returns to and the wide route shown; the web tool page is headed
    // by its page's title.
    void show(MainList list, const QString& route, const QString& webTitle);

    QToolButton* backButton() const { return m_back; }
    KitLabel* titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WibbeltStore& m_store;
    QToolButton* m_back;
    KitLabel* m_title;
};

} // namespace tavrin
