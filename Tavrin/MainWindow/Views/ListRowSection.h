#pragma once

// Rows a feature adds to a list of another feature (the mail's proposals in the to-do list,
// ListRegistry::addRowSection): the list shows its lines where it keeps room for them, hands
// it the choices on them, and knows no feature. One is made for each list widget, as its child.

#include "Tavrin/DesignKit/ListRow.h"

#include <QObject>

#include <vector>

namespace tavrin {

class ListRowSection : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListRowSection)

public:
    explicit ListRowSection(QObject* parent = nullptr) : QObject(parent) {}
    ~ListRowSection() override;

    // The lines as they read now; none when the section has nothing to show.
    virtual std::vector<ListRow> lines() const = 0;
    // Does what `action` of the line `key` asks (a link's key with its title, a row's action);
    // false for a line that is not the section's.
    virtual bool act(const QString& key, const QString& action) = 0;
    // A click on the line `key` (a fold's heading, a row); false for a line that is not the section's.
    virtual bool clicked(const QString& key) = 0;
    // The list came on screen: work that brings the lines up to date; it returns at once.
    virtual void shown() {}

Q_SIGNALS:
    // The lines read differently.
    void changed();
};

} // namespace tavrin
