#pragma once

// The frame of every detail page: a small centred "when" line, a large selectable title with an
// optional grey subtitle, then the page's content, 22 points apart. The detail column puts the
// page into its scroll area and gives it its padding.

#include <QWidget>

#include <optional>

namespace tavrin {

class DetailPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailPage)
public:
    // The page takes `content` (which may be null for a page of title only).
    DetailPage(const QString& when, const QString& title, const std::optional<QString>& meta, QWidget* content,
               QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

private:
    QWidget* m_content;
};

} // namespace tavrin
