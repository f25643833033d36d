#pragma once

// A text field that grows with what is typed: one line when empty (or the lines it is told to
// keep), up to four, then it scrolls.
// Where Enter submits, Shift+Enter starts a new line; elsewhere Enter does, as in any editor.

#include <QPlainTextEdit>

namespace tavrin {

class GrowingTextField final : public QPlainTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrowingTextField)

public:
    enum class Enter { newLine, submits };

    static constexpr int minLines = 1;
    static constexpr int maxLines = 4;

    explicit GrowingTextField(const QString& placeholder, Enter enter = Enter::newLine, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // The lines the field is tall now, between its least lines and maxLines.
    int shownLines() const { return m_lines; }
    // At least this many lines tall, however little is typed (at most maxLines).
    void setLeastLines(int lines);

Q_SIGNALS:
    // Enter was pressed in a field whose Enter submits.
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Measure {
        int lines = 0; // counted no further than maxLines + 1
        int height = 0; // of the first maxLines lines, in pixels
    };
    // The lines the text takes at the field's width.
    Measure measure() const;
    void fitHeight();

    Enter m_enter;
    int m_leastLines = minLines;
    int m_lines = 0;
    int m_textHeight = 0;
};

} // namespace tavrin
