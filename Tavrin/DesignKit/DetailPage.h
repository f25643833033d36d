#pragma once

// The frame of every detail page: a small centred "when" line, a large selectable title with an
// optional grey subtitle, then the page's content, 22 points apart. The detail column puts the
// page into its scroll area and gives it its padding. A page built once per route changes its
// texts in place through the setters, so that focus and scroll position stay.

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavrin {

class KitLabel;

class DetailPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailPage)
public:
    // The page takes `content` (which may be null for a page of title only).
    DetailPage(const QString& when, const QString& title, const std::optional<QString>& meta, QWidget* content,
               QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // Each changes its line only when the text differs, and says whether it did; an absent
    // meta line takes no room.
    bool setWhen(const QString& when);
    bool setTitle(const QString& title);
    bool setMeta(const std::optional<QString>& meta);

private:
    QWidget* m_content;
    KitLabel* m_when;
    KitLabel* m_title;
    KitLabel* m_meta = nullptr;
    bool m_metaShown = false;
    QVBoxLayout* m_titleBlock;
};

} // namespace tavrin
