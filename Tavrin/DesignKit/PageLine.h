#pragma once

// One ruled line of a detail page: the main text (at most two lines, then cut), a short value
// and a small link-style action at the right, and a divider along its bottom edge.

#include <QWidget>

#include <functional>
#include <optional>

namespace tavrin {

class PageLine final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageLine)
public:
    struct Content {
        QString text;
        std::optional<QString> note;
        bool monospaced = false;
        std::optional<QString> action;
        std::function<void()> perform;
        // A note too long for one line beside the text wraps, right-aligned, and the text keeps
        // the room it needs, instead of the note pushing the text out.
        bool wrapNote = false;
    };

    explicit PageLine(Content content, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrin
