#pragma once

// One line of Markdown with its inline styling (strong, emphasis, code, strike-through, links)
// through Qt's Markdown support, selectable, as high as its text needs at its width. It reads
// nothing its text names (images stay empty) and opens no link itself: a click is reported
// (linkActivated) for the owner to judge.

#include <QTextBrowser>

namespace tavrin {

class InlineMarkdown final : public QTextBrowser {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InlineMarkdown)
public:
    explicit InlineMarkdown(const QString& markdown, QWidget* parent = nullptr);

    const QString& markdown() const { return m_markdown; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void linkActivated(const QUrl& url);

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void applyFont();

    QString m_markdown;
    QTextDocument* m_document;
    double m_fontScale = 0;
};

} // namespace tavrin
