#pragma once

// The README tab's card: a small "README" header above the rendered text.

#include <QWidget>

namespace tavrin {

class DesktopOpener;
class ReadmeMarkdown;

class ReadmePanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadmePanel)
public:
    // Its links open in `desktop`.
    explicit ReadmePanel(DesktopOpener& desktop, const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    ReadmeMarkdown* markdown() const { return m_markdown; }

private:
    ReadmeMarkdown* m_markdown;
};

} // namespace tavrin
