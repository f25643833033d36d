#pragma once

// A bold section heading of a detail page, with a small link-style action at its right end
// when both a label and an action are given.

#include <QWidget>

#include <functional>
#include <optional>

namespace tavrin {

class PageHeading final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageHeading)
public:
    explicit PageHeading(const QString& text, const std::optional<QString>& trailing = std::nullopt,
                         std::function<void()> action = {}, QWidget* parent = nullptr);
};

} // namespace tavrin
