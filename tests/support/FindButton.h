#pragma once

// For the views' tests: a push button below `root`, found by its text as a user finds it.

#include <QPushButton>
#include <QWidget>

namespace tavrin::test {

inline QPushButton* findButton(QWidget& root, const QString& text)
{
    for (auto* button : root.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace tavrin::test
