#pragma once

// The grey line a list page shows instead of rows when it has nothing to list: a symbol and
// the message, wrapping onto as many lines as it needs.

#include <QWidget>

namespace tavrin {

class EmptyLine final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyLine)
public:
    EmptyLine(const QString& text, const QString& icon, QWidget* parent = nullptr);
};

} // namespace tavrin
