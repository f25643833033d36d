#pragma once

// The pane of a section whose feature is still to come: its heading and a line that says so.

#include "Tavrin/MainWindow/SettingsSection.h"

#include <QWidget>

namespace tavrin {

class NotYetPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotYetPane)

public:
    explicit NotYetPane(const SettingsSection& section, const QString& line, QWidget* parent = nullptr);
};

} // namespace tavrin
