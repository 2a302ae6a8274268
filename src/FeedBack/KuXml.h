// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <libxml/tree.h>

#include <memory>

// Owners of the libxml2 handles the feedback code holds.
struct KuXmlDocDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using KuXmlDoc = std::unique_ptr<xmlDoc, KuXmlDocDeleter>;

struct KuXmlCharsDeleter {
    void operator()(xmlChar* characters) const { xmlFree(characters); }
};
using KuXmlChars = std::unique_ptr<xmlChar, KuXmlCharsDeleter>;

inline const xmlChar* kuXmlString(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}
