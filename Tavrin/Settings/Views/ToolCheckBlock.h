#pragma once

// The tool check of the Tools section: a note, a spinner until the tools have been looked for,
// then one row per tool (found or not, version, purpose, what the last installation left to
// say, "Install…" or what is missing to install it), and under them the output of the
// installation that runs or last ran. Nothing is installed before the user has confirmed the
// exact command; the question goes through a hook so that a test can answer it.

#include "Tavrin/Process/ToolCheck.h"
#include "Tavrin/Settings/ToolRows.h"

#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QVBoxLayout;

namespace tavrin {

class BusyMark;
class ToolCheckSession;

class ToolCheckBlock final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToolCheckBlock)

public:
    // Asks `question`; `confirmed` runs once the user agrees, later or never.
    using Asker = std::function<void(const toolRows::InstallQuestion& question, std::function<void()> confirmed)>;

    // Starts looking for the tools at once.
    explicit ToolCheckBlock(ToolCheck::Environment environment = ToolCheck::Environment::current(),
                            QWidget* parent = nullptr);

    void setAsker(Asker asker) { m_ask = std::move(asker); }
    ToolCheckSession& session() const { return *m_session; }
    // What "Install…" of the tool does: asks, then installs on "Install".
    void offerInstall(const QString& id);

private:
    void refresh();
    void showRows(const QList<toolRows::ToolRow>& rows);
    QWidget* makeRow(const toolRows::ToolRow& row);
    QWidget* makeControl(const toolRows::ToolRow& row);

    ToolCheckSession* m_session;
    Asker m_ask;
    BusyMark* m_scanning;
    QVBoxLayout* m_rows;
    QPlainTextEdit* m_output;
    QList<toolRows::ToolRow> m_shownRows;
};

} // namespace tavrin
