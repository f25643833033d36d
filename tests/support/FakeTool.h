#pragma once

// The script folder of one fake tool (tests/fixtures/bin/<tool>/<tool>): its replies are
// written here and its calls read back.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace tavrin::test {

class FakeTool {
public:
    // `tool`: "codex", "jcode", "opencli" or "gh"; points $FAKE_<TOOL>_DIR at a fresh folder.
    explicit FakeTool(const QString& tool);

    QString executable() const;
    const QString& folder() const { return m_folder; }

    void write(const QString& name, const QByteArray& content) const;
    void setRules(const QJsonArray& rules) const;
    // Every recorded call, in order.
    QList<QJsonValue> calls() const;

private:
    QString m_tool;
    QString m_folder;
};

} // namespace tavrin::test
