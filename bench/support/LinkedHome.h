#pragma once

// A generated home as a day of work leaves it: projects with sources and a git history, a
// package store hard-linked into their dependency folders, and what a later day changes in it
// (new files here and there, a new sub-folder deep down, a folder renamed, a file replaced, a new
// install linking files of the store, a new local clone sharing a project's objects).

#include <QString>

namespace tavrin::bench {

struct LinkedHomeSize {
    int projects = 400;
    int filesPerFolder = 50;
    int storeFolders = 100;
    int filesPerStoreFolder = 100;
};

// Folders of sources in each project.
inline constexpr int linkedHomeFoldersPerProject = 10;

void makeLinkedHome(const QString& home, const LinkedHomeSize& size);
// What a day does to the home after it was measured.
void changeLinkedHome(const QString& home, const LinkedHomeSize& size);

} // namespace tavrin::bench
