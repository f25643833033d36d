#pragma once

// A purple banner over the host window carrying one bug news and how many more there are;
// tapping it runs `onTap`.

#include "QuillonKit/Overlay/QVNBugNews.h"

#include <QAbstractButton>

#include <functional>

class QLabel;

namespace tavrin::quillon {

class QVNBugNewsBanner final : public QAbstractButton {
    Q_OBJECT
public:
    QVNBugNewsBanner(const QVNBugNews& news, int more, std::function<void()> onTap, QWidget* parent = nullptr);

    // "+3 more"; empty when there are no more.
    static QString moreText(int more);
    QString lineText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_line;
};

} // namespace tavrin::quillon
