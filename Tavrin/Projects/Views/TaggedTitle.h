#pragma once

// A title with a small widget right after its text, the way a text row sizes to its content:
// the title keeps one line while it and the tag fit the width, and wraps beside the tag
// (which stays by the first line) when they do not.

#include <QWidget>

namespace tavrin {

class KitLabel;

class TaggedTitle final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaggedTitle)
public:
    static constexpr int spacing = 6;

    // Takes both; `tag` may be nullptr (the title alone).
    TaggedTitle(KitLabel* title, QWidget* tag, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The title's width at `width`: its one-line width when there is room, else what is left.
    int titleWidth(int width) const;
    void place();

    KitLabel* m_title;
    QWidget* m_tag;
};

} // namespace tavrin
