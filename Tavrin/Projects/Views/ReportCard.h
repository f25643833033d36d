#pragma once

// The card of one report list, the base of the list panels: a panel with an optional title
// (headline) and explanation (caption, secondary), then the rows of the list, replaced as a
// whole when the list changes. An empty list takes no room below the heading.

#include <QWidget>

#include <vector>

namespace tavrin {

class Panel;

class ReportCard : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportCard)
public:
    // An empty title or explanation is left out; rows stand `spacing` points apart.
    ReportCard(const QString& title, const QString& explanation, int spacing, QWidget* parent = nullptr);

protected:
    // The rows shown from now on; the card takes them, the old ones go.
    void showRows(const std::vector<QWidget*>& rows);

private:
    Panel* m_panel;
    QWidget* m_body = nullptr;
    int m_spacing;
};

} // namespace tavrin
