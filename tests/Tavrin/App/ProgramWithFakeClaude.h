#pragma once

// The real program on the test's HOME with the fake Claude Code as its only agent tool: the
// development build's configuration watching one folder, a tool folder on the program's search
// path holding `claude`, and the fake's script folder with every run's recorded output.

#include "Tavrin/Config/WibbeltConfig.h"
#include "common/Locations.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QtTest>

namespace tavrin::test {

struct FakeClaudeFolders {
    QString tools;
    QString script;
};

// Saves a configuration that watches `folder` in the development build's own defaults domain,
// where the program reads it. False when the save failed.
inline bool watchInDevelopmentBuild(const QString& folder)
{
    locations::setBundleIdentifier(locations::releaseBundleIdentifier() + u".dev"_qs);
    WibbeltConfig config;
    config.watchedFolders.push_back(WatchFolder::create(folder));
    const bool saved = bool(config.save());
    locations::setBundleIdentifier(std::nullopt);
    return saved;
}

// Folders named after `name` below HOME; every run of the fake prints the deep-analysis fixture.
inline FakeClaudeFolders fakeClaudeFolders(const QString& name)
{
    const FakeClaudeFolders folders{homeDir() + u'/' + name + u"-tools"_qs, homeDir() + u'/' + name + u"-claude"_qs};
    QDir().mkpath(folders.tools);
    if (!QFile::link(fixturePath(u"bin/claude/claude"_qs), folders.tools + u"/claude"_qs))
        qWarning("the fake claude could not be linked");
    writeFile(folders.script + u"/default.jsonl"_qs, readFile(fixturePath(u"claude/deep-analysis.jsonl"_qs)));
    return folders;
}

// The program's environment: the tool folder first on its search path, the fake's script folder
// and the launch switch `testDrive` on.
inline QProcessEnvironment programEnvironment(const FakeClaudeFolders& folders, const QString& testDrive)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TAVRIN_TOOL_PATH"_qs, folders.tools + u":/usr/bin:/bin"_qs);
    environment.insert(u"FAKE_CLAUDE_DIR"_qs, folders.script);
    environment.insert(testDrive, u"1"_qs);
    return environment;
}

} // namespace tavrin::test
