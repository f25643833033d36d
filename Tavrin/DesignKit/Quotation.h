#pragma once

// A read-only quotation of what an agent asked or answered: its Markdown shown (emphasis, code,
// lists), with every link left unclickable and every image as its words, selectable, on a faint
// rounded panel. The session pages and the orchestrator's answers show text this way.

#include <QWidget>

namespace tavrin {

class Quotation final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Quotation)

public:
    explicit Quotation(const QString& text, QWidget* parent = nullptr);

    // The Markdown as rich text without links or images; the plain text when it does not parse.
    static QString withoutLinks(const QString& markdown);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrin
