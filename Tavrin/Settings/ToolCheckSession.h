#pragma once

// The tool check while it is shown: the tools as last looked for, the one installation that may
// run, what each tool's last installation left to say, and the installer's output as it comes.
// Looking for the tools and installing run on the I/O pool; everything here changes on the GUI
// thread, after which changed() is emitted. An installation that is under way when the session
// goes away runs to its end unseen.

#include "Tavrin/Process/ToolCheck.h"
#include "Tavrin/Settings/ToolRows.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <optional>

namespace tavrin {

class ToolCheckSession final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToolCheckSession)

public:
    explicit ToolCheckSession(ToolCheck::Environment environment, QObject* parent = nullptr);

    // Looks for every tool again; returns at once.
    void scan();
    // Runs the tool's installer (the caller has asked the user); returns at once. Nothing
    // happens while another installation runs or the tool has no installer here.
    void install(const QString& id);

    bool scanned() const { return m_scanned; }
    const QList<ToolCheck::Status>& statuses() const { return m_statuses; }
    const std::optional<QString>& running() const { return m_running; }
    QList<toolRows::ToolRow> rows() const;
    // The command the tool's installation would run now.
    ToolCheck::InstallCommand command(const ToolCheck::Tool& tool) const;
    // The command line, then every line the installer printed, then how it ended; empty
    // before the first installation.
    const QStringList& output() const { return m_output; }

    // Lines kept of an installer's output (a long install prints thousands).
    static constexpr qsizetype outputLines = 400;

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> runScan();
    QCoro::Task<> runInstall(ToolCheck::Tool tool);
    void addOutput(const QString& line);

    ToolCheck::Environment m_environment;
    bool m_scanned = false;
    QList<ToolCheck::Status> m_statuses;
    std::optional<QString> m_running;
    QHash<QString, QString> m_problems;
    QStringList m_output;
};

} // namespace tavrin
