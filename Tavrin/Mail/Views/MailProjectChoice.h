#pragma once

// The project a mail's callout or note goes to: its name (or the text for none), the mark
// that it was guessed from the mail's words, and "Change…", which opens the project picker
// below it. Choosing in the picker drops the mark.

#include <QString>
#include <QWidget>

#include <optional>

namespace tavrin {

class KitLabel;
class ProjectPicker;
class WibbeltStore;

class MailProjectChoice final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailProjectChoice)

public:
    // `none`: the name shown without a project.
    MailProjectChoice(WibbeltStore& store, QString none, const QString& objectName, QWidget* parent = nullptr);

    const std::optional<QString>& project() const { return m_project; }
    bool guessed() const { return m_guessed; }
    void set(const std::optional<QString>& project, bool guessed);

Q_SIGNALS:
    // The user picked a project, or none.
    void chosen();

private:
    void showProject();

    WibbeltStore& m_store;
    QString m_none;
    std::optional<QString> m_project;
    bool m_guessed = false;
    KitLabel* m_name = nullptr;
    KitLabel* m_guessNote = nullptr;
    ProjectPicker* m_picker = nullptr;
};

} // namespace tavrin
