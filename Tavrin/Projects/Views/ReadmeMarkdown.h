#pragma once

// A README as one selectable rich text of blocks, 7 points apart: headings of three levels
// (plain text), bullet items and paragraphs (their inline Markdown drawn by Qt's Markdown
// support) and code blocks. A link opens only when it is a web or mail address.

#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Projects/ReadmeBlock.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <vector>

namespace tavrin {

class KitLabel;

class ReadmeMarkdown final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadmeMarkdown)
public:
    // A link the policy lets go opens in `desktop`.
    explicit ReadmeMarkdown(DesktopOpener& desktop, const QString& text = {}, QWidget* parent = nullptr);

    // Rebuilds the text when it differs from the one shown.
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    const std::vector<ReadmeBlock>& blocks() const { return m_blocks; }
    // The rich text shown.
    KitLabel* label() const { return m_label; }
    // What a click on a link does: opens it only when the link policy allows.
    void activateLink(const QUrl& link);

protected:
    bool event(QEvent* event) override;

private:
    void fill();
    void render();

    QString m_text;
    std::vector<ReadmeBlock> m_blocks;
    KitLabel* m_label;
    DesktopOpener& m_desktop;
    double m_renderedScale = 0;
};

} // namespace tavrin
