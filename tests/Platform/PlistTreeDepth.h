// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include <plist/plist.h>

namespace TestSupport {

// How many dictionaries and arrays lie on the longest path from the root of a libplist tree (the
// root counts as one). Walked with an explicit stack so any tree can be measured.
inline int plistTreeDepth(plist_t root) {
    int deepest = 0;
    std::vector<std::pair<plist_t, int>> pending{{root, 1}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node) continue;
        const plist_type type = plist_get_node_type(node);
        if (type == PLIST_ARRAY) {
            deepest = std::max(deepest, depth);
            for (uint32_t i = 0; i < plist_array_get_size(node); ++i) {
                pending.emplace_back(plist_array_get_item(node, i), depth + 1);
            }
        } else if (type == PLIST_DICT) {
            deepest = std::max(deepest, depth);
            plist_dict_iter iterator = nullptr;
            plist_dict_new_iter(node, &iterator);
            while (true) {
                // No key asked for: libplist asserts on keys holding a NUL byte when it copies
                // them out.
                plist_t value = nullptr;
                plist_dict_next_item(node, iterator, nullptr, &value);
                if (!value) break;
                pending.emplace_back(value, depth + 1);
            }
            free(iterator);
        }
    }
    return deepest;
}

}  // namespace TestSupport
