#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Error codes of file operations, kept in the platform's numbering so callers can keep its rules
// ("nothing there" counts as success when deleting).
enum FileErrorCode : int {
    kFileNoSuchFile = 4,
    kFileWriteUnknown = 512,
    kFileWriteNoPermission = 513,
};

struct FileError {
    int code = kFileWriteUnknown;
    int posixError = 0;
};

class FileManager {
  public:
    // Whether anything, a file or a folder, exists at the path (links are followed).
    static bool fileExists(const std::string& path);

    // Entry names directly inside a folder, hidden ones included, without "." and "..", in the
    // order the folder yields them. Nothing when the folder is missing or unreadable.
    static std::optional<std::vector<std::string>> contentsOfDirectory(const std::string& path);

    // Deletes a file, a link or a folder with everything in it. A link is removed itself, never
    // what it points to, at any depth: folders are walked relative to open folder descriptors
    // opened without following links, and mount points below the folder are not entered. When
    // confineTo is given, a path whose resolved folder lies outside it is refused. Nothing on
    // success; code 4 when nothing exists at the path.
    static std::optional<FileError> removeItem(const std::string& path,
                                               const std::string& confineTo = "/");

    // The whole content of a regular file of at most maxBytes. Nothing for anything else: missing,
    // unreadable, a folder, a named pipe or device (never blocks on one), or too large.
    static std::optional<std::string> readRegularFile(const std::string& path,
                                                      std::size_t maxBytes);

    // Walks every entry below a folder, at every depth, without following links, and calls visit
    // with each entry's path relative to the folder. Returns false when the folder could not be
    // opened at all.
    using SubpathVisitor = std::function<void(const std::string& relativePath)>;
    static bool forEachSubpath(const std::string& folder, const SubpathVisitor& visit);
};

}  // namespace Platform
