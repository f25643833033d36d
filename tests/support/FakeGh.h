#pragma once

// The fake gh on the tool search path: TAVRIN_TOOL_PATH names a fresh folder that holds only
// gh (the fake of tests/fixtures/bin/gh) and the real git, so a test sees exactly these tools.
// Answers are rules of the fake (see the script's notes), added in order.

#include "tests/support/FakeTool.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace tavrin::test {

class FakeGh final {
public:
    FakeGh();
    ~FakeGh();
    FakeGh(const FakeGh&) = delete;
    FakeGh& operator=(const FakeGh&) = delete;

    // Answers a call with exactly these arguments.
    void answer(const QStringList& arguments, const QString& output, int exitCode = 0, const QString& errorOutput = {});
    // Answers every call that begins with these arguments.
    void answerPrefix(const QStringList& prefix, const QString& output, int exitCode = 0,
                      const QString& errorOutput = {});
    // Any rule of the fake's own form.
    void addRule(const QJsonObject& rule);
    // Takes gh off the search path (git stays), as on a machine without it.
    void uninstall() const;

    // The argument lists of every call, in order.
    QList<QStringList> calls() const;
    // The calls that begin with `prefix`.
    QList<QStringList> callsStartingWith(const QStringList& prefix) const;
    const FakeTool& tool() const { return m_tool; }

private:
    FakeTool m_tool;
    QString m_toolFolder;
    QJsonArray m_rules;
    QByteArray m_previousToolPath;
};

} // namespace tavrin::test
