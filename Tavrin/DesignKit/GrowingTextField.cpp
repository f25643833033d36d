#include "Tavrin/DesignKit/GrowingTextField.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tavrin {

GrowingTextField::GrowingTextField(const QString& placeholder, Enter enter, QWidget* parent)
    : QPlainTextEdit(parent), m_enter(enter)
{
    setPlaceholderText(placeholder);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(document(), &QTextDocument::contentsChanged, this, &GrowingTextField::fitHeight);
    fitHeight();
}

void GrowingTextField::setLeastLines(int lines)
{
    m_leastLines = std::clamp(lines, minLines, maxLines);
    m_textHeight = 0; // measured again below
    fitHeight();
}

void GrowingTextField::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Shift+Enter and every other key go to the editor: Shift+Enter breaks the line there.
    if (enter && m_enter == Enter::submits && !(event->modifiers() & ~Qt::KeypadModifier)) {
        Q_EMIT submitted();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void GrowingTextField::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    fitHeight(); // the text wraps anew at another width
}

void GrowingTextField::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_textHeight = 0; // the same lines at another height
        fitHeight();
    }
}

GrowingTextField::Measure GrowingTextField::measure() const
{
    const qreal width = std::max<qreal>(1, viewport()->width() - 2 * document()->documentMargin());
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(wordWrapMode());
    Measure measure;
    for (QTextBlock block = document()->begin(); block.isValid() && measure.lines <= maxLines; block = block.next()) {
        QTextLayout layout(block.text(), font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid() && measure.lines <= maxLines;
             line = layout.createLine()) {
            line.setLeadingIncluded(true); // as the editor lays its lines out
            line.setLineWidth(width);
            if (++measure.lines <= maxLines)
                measure.height += int(std::ceil(line.height()));
        }
        layout.endLayout();
    }
    return measure;
}

void GrowingTextField::fitHeight()
{
    const Measure text = measure();
    const int lines = std::clamp(text.lines, m_leastLines, maxLines);
    if (lines == m_lines && text.height == m_textHeight)
        return;
    m_lines = lines;
    m_textHeight = text.height;
    // The lines as the editor lays them out (whole pixels each, not the font's fractional
    // spacing), its margins, and the pixel it keeps free below them: with one pixel less it
    // would offer to scroll a field that shows all of its text.
    const int margins = int(std::ceil(2 * document()->documentMargin())) + 1;
    // Kept lines that hold no text yet are as tall as a line of the field's font.
    const int empty = std::max(0, lines - text.lines) * int(std::ceil(QFontMetricsF(font()).lineSpacing()));
    setFixedHeight(text.height + empty + margins + 2 * frameWidth());
}

} // namespace tavrin
