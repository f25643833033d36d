#pragma once

// A plain section heading inside a list page: small, semibold and grey.

#include "Tavrin/DesignKit/KitLabel.h"

namespace tavrin {

class MainSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainSection)
public:
    explicit MainSection(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    // The look of a section header, for headers that hold more than a title.
    static void styleHeading(KitLabel& label);
    static QMargins padding();

private:
    KitLabel* m_title;
};

} // namespace tavrin
