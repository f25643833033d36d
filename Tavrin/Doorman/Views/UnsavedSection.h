#pragma once

// "Not saved yet": what tonight's end-of-day check found only on this machine, with a Claude
// Code run that commits and pushes it, and a terminal in the folder.

#include "Tavrin/Doorman/Feierabend.h"

#include <QWidget>

#include <optional>

class QPushButton;

namespace tavrin {

class DesktopOpener;
class KitLabel;

class UnsavedSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UnsavedSection)
public:
    static const QString savePrompt;

    // Claude Code and the terminal start through `desktop`.
    explicit UnsavedSection(DesktopOpener& desktop, QWidget* parent = nullptr);

    // Hidden without an entry.
    void update(const std::optional<Feierabend::Entry>& entry);
    QString summary() const;
    QPushButton* saveButton() const { return m_save; }
    QPushButton* terminalButton() const { return m_terminal; }

private:
    DesktopOpener& m_desktop;
    std::optional<Feierabend::Entry> m_entry;
    KitLabel* m_summary;
    QPushButton* m_save;
    QPushButton* m_terminal;
};

} // namespace tavrin
