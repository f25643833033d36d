#pragma once

// What local AI model tools and the coding agents keep in the home folder: Ollama's pulled
// models, the Hugging Face hub cache's model folders, and Codex's archived sessions.

#include "Tavrin/DevSpace/DiskOffer.h"

#include <QDateTime>
#include <QString>

#include <stop_token>
#include <vector>

namespace tavrin::ModelOffers {

// The folder name of the registry whose models are pulled by their short names.
inline constexpr char defaultRegistry[] = "registry.ollama.ai";

std::vector<DiskOffer> ollamaModels(const QDateTime& now, const QString& home);
std::vector<DiskOffer> hfModels(const QDateTime& now, const QString& home, std::stop_token stop = {});
std::vector<DiskOffer> codexArchive(const QDateTime& now, const QString& home);

} // namespace tavrin::ModelOffers
