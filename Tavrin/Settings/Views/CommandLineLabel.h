#pragma once

// One command line on one line in a monospaced font, cut in the middle when it does not fit so
// that both the command and the end of its path stay visible. Selectable with the mouse; the
// whole line is its tooltip and its accessible name.

#include <QLabel>

namespace tavrin {

class CommandLineLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommandLineLabel)

public:
    explicit CommandLineLabel(const QString& command, QWidget* parent = nullptr);

    const QString& command() const { return m_command; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyFont();
    void fit();

    QString m_command;
};

} // namespace tavrin
