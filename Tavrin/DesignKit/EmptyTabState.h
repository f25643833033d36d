#pragma once

// The placeholder of a tab or page with nothing to show yet: a large quiet symbol, a title and
// a description, centred across the full width.

#include <QWidget>

namespace tavrin {

class KitLabel;

class EmptyTabState final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyTabState)
public:
    EmptyTabState(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent = nullptr);
    // For a placeholder whose words follow what is known, such as whether a scan has run.
    void setTexts(const QString& title, const QString& subtitle);

private:
    KitLabel* m_heading = nullptr;
    KitLabel* m_description = nullptr;
};

} // namespace tavrin
