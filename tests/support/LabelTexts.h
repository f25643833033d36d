#pragma once

// For the views' tests: the texts of the labels below `root`, as a user reads them.

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace tavrin::test {

inline QStringList labelTexts(const QWidget& root)
{
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace tavrin::test
