#pragma once

// One project's line on the token page. A line of a known project is a plain button that opens
// the project's page; any other line only tells where its folder is.

#include "Tavrin/Usage/TokenPageText.h"

#include <QAbstractButton>

namespace tavrin {

class ProjectTokenRow final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectTokenRow)

public:
    explicit ProjectTokenRow(const TokenPageText::ProjectRow& row, QWidget* parent = nullptr);

    // Whether a click opens a project's page.
    bool opens() const { return m_opens; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_opens = false;
};

} // namespace tavrin
