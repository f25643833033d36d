#pragma once

// The detail page of a command Claude Code already had ("cmd:NAME"): its file's text, edited
// and saved in place, never moved into the library.

#include "Tavrin/Analyses/PromptLibrary.h"
#include "Tavrin/Analyses/Views/FontRoles.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tavrin {

class DesktopOpener;
class DetailHeader;
class PromptLibraryStore;
class WibbeltStore;

class CommandPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommandPage)

public:
    CommandPage(WibbeltStore& store, QString name, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    bool loaded() const { return m_loaded; }
    const std::optional<QString>& message() const { return m_message; }
    std::optional<PromptLibrary::Command> command() const;

    QCoro::Task<> save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillFromStore();
    void refresh();

    PromptLibraryStore& m_prompts;
    DesktopOpener& m_desktop;
    const QString m_name;
    QString m_text;
    bool m_loaded = false;
    std::optional<QString> m_message;
    bool m_busy = false;

    DetailHeader* m_header;
    QPlainTextEdit* m_editor;
    QPushButton* m_save;
    QPushButton* m_reveal;
    QLabel* m_messageLabel;
    FontRoles m_fonts;
};

} // namespace tavrin
