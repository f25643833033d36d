#pragma once

// The placeholder of a tab or page with nothing to show yet: a large quiet symbol, a title and
// a description, centred across the full width.

#include <QWidget>

namespace tavrin {

class EmptyTabState final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyTabState)
public:
    EmptyTabState(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent = nullptr);
};

} // namespace tavrin
