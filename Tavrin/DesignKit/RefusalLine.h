#pragma once

// The line under a field that says why its words were not taken (too long to store, say): hidden
// until it has something to say, red and wrapping when it does. The words stay in the field.

#include <QWidget>

namespace tavrin {

class KitLabel;

class RefusalLine final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RefusalLine)

public:
    // `name` names its label for the automation bridge.
    explicit RefusalLine(const QString& name, QWidget* parent = nullptr);

    // Shows `why` as a failure.
    void say(const QString& why);
    void clear();
    QString text() const;

private:
    KitLabel* m_label;
};

} // namespace tavrin
