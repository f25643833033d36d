#pragma once

// A read-only quotation of a session's request or answer: its Markdown shown inline (emphasis,
// code), with every link left unclickable, selectable, on a faint rounded panel.

#include <QWidget>

namespace tavrin {

class Quotation final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Quotation)

public:
    explicit Quotation(const QString& text, QWidget* parent = nullptr);

    // The Markdown as rich text without links; the plain text when it does not parse.
    static QString withoutLinks(const QString& markdown);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrin
