#pragma once

// The header of a sidebar group: a chevron that points down while the group is open, the
// title and, while closed, a summary of its badges. A click folds or unfolds the group.

#include <QAbstractButton>

namespace tavrin {

class SidebarGroupHeader final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidebarGroupHeader)
public:
    explicit SidebarGroupHeader(const QString& title, QWidget* parent = nullptr);

    void show(bool open, const QString& summary);
    bool isOpen() const { return m_open; }
    QString summary() const { return m_summary; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_open = false;
    QString m_summary;
};

} // namespace tavrin
