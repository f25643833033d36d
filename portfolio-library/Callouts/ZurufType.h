#pragma once

// The type of a callout, stored and exchanged as its raw text.

#include "common/EnumText.h"

namespace tavrin {

enum class ZurufType { Idee, Problem, Frage, Auftrag, Notiz, Link, Gedanke, Merken, Neu };

template <>
struct EnumText<ZurufType> {
    static constexpr std::pair<ZurufType, const char*> values[] = {
        {ZurufType::Idee, "idee"},       {ZurufType::Problem, "problem"}, {ZurufType::Frage, "frage"},
        {ZurufType::Auftrag, "auftrag"}, {ZurufType::Notiz, "notiz"},     {ZurufType::Link, "link"},
        {ZurufType::Gedanke, "gedanke"}, {ZurufType::Merken, "merken"},   {ZurufType::Neu, "neu"},
    };
};

} // namespace tavrin
