#pragma once

// The selectable row of the main window's lists: a mark, a title, a grey second line, an
// optional monospaced third line, and trailing controls that take their own clicks. Clicking
// anywhere on the row outside the trailing controls asks for the row to be selected.

#include "Tavrin/DesignKit/RowMark.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace tavrin {

class KitLabel;
class RowMarkView;

class MainRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainRow)
public:
    struct Content {
        std::optional<RowMark> mark;
        QString title;
        QString subtitle;
        std::optional<QString> mono;
        bool selected = false;
    };

    explicit MainRow(const Content& content, QWidget* parent = nullptr);
    // A present ring colour becomes a status mark, an absent one no mark.
    static std::optional<RowMark> ringMark(const std::optional<QColor>& ring);

    void setContent(const Content& content);
    const Content& content() const { return m_content; }
    bool isSelected() const { return m_content.selected; }
    void setSelected(bool selected);

    // The row takes the widget as its trailing controls (replacing earlier ones).
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return m_trailing; }

Q_SIGNALS:
    void selectRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Content m_content;
    RowMarkView* m_mark;
    KitLabel* m_title;
    KitLabel* m_subtitle;
    KitLabel* m_mono;
    QHBoxLayout* m_outer;
    QWidget* m_trailing = nullptr;
};

} // namespace tavrin
