// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TempTree.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

namespace TestSupport {
namespace {

std::filesystem::path makeTempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "dezizavure-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

std::string_view withoutLeadingSlash(std::string_view relative) {
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    return relative;
}

}  // namespace

TempTree::TempTree() : root_(makeTempFolder()) {}

TempTree::~TempTree() {
    std::error_code ignored;
    // Tests may leave folders without write rights behind; give them back before removing.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
         !ignored && it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(root_, ignored);
}

std::string TempTree::operator/(std::string_view relative) const {
    return (root_ / withoutLeadingSlash(relative)).string();
}

std::string TempTree::write(std::string_view relative, std::string_view content) const {
    std::filesystem::path full = root_ / withoutLeadingSlash(relative);
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return full.string();
}

std::string TempTree::mkdir(std::string_view relative) const {
    std::filesystem::path full = root_ / withoutLeadingSlash(relative);
    std::filesystem::create_directories(full);
    return full.string();
}

std::string TempTree::read(std::string_view relative) const {
    return readFile(root_ / withoutLeadingSlash(relative));
}

bool TempTree::exists(std::string_view relative) const {
    std::error_code ignored;
    return std::filesystem::symlink_status(root_ / withoutLeadingSlash(relative), ignored).type() !=
           std::filesystem::file_type::not_found;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace TestSupport
