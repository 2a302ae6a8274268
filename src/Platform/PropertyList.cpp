#include "Platform/PropertyList.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/FileManager.h"
#include "Platform/OldStylePlistParser.h"
#include "Platform/PlistNestingGuard.h"

namespace Platform {
namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct XmlBufferDeleter {
    void operator()(char* xml) const { plist_to_xml_free(xml); }
};
using XmlBuffer = std::unique_ptr<char, XmlBufferDeleter>;

plist_t dictionaryItem(plist_t dictionary, std::string_view key) {
    if (!dictionary || plist_get_node_type(dictionary) != PLIST_DICT) return nullptr;
    // libplist compares keys as C strings; a key with a NUL byte in it names nothing.
    if (key.find('\0') != std::string_view::npos) return nullptr;
    return plist_dict_get_item(dictionary, std::string(key).c_str());
}

std::optional<std::string> stringOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    if (!text) return std::nullopt;
    return std::string(text, length);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char firstNonSpace(std::string_view bytes) {
    for (char c : bytes) {
        if (!isSpace(c)) return c;
    }
    return '\0';
}

// The binary and XML forms go through the nesting guard first; libplist gets a NUL-terminated
// copy because its XML reader may look one byte past a number's text.
PlistNode parseWithLibplist(std::string_view bytes) {
    const bool binary = bytes.starts_with(kBinaryMagic);
    const PlistNestingGuard::Verdict verdict =
        binary ? PlistNestingGuard::checkBinary(bytes) : PlistNestingGuard::checkXml(bytes);
    if (verdict != PlistNestingGuard::Verdict::kSafe) return nullptr;
    const std::string copy(bytes);
    plist_t root = nullptr;
    const auto length = static_cast<uint32_t>(copy.size());
    if (binary) {
        plist_from_bin(copy.data(), length, &root);
    } else {
        plist_from_xml(copy.data(), length, &root);
    }
    return PlistNode(root);
}

mode_t defaultFileMode() {
    // The process's umask, read without changing it (umask(2) would race with other threads).
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

// A temporary file beside the target, opened for writing. It is removed again when it goes out
// of scope, unless it has been renamed over the target.
class TemporaryFile {
  public:
    TemporaryFile(const std::string& folder, std::string_view targetName) {
        // Hidden, and short enough to stay a valid name whatever the target's name length.
        path_ = folder + "/." + std::string(targetName.substr(0, 200)) + ".XXXXXX";
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        onDisk_ = fd_ >= 0;
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (onDisk_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool created() const { return onDisk_; }
    int fd() const { return fd_; }

    bool close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

    bool renameOver(const std::string& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) return false;
        onDisk_ = false;
        return true;
    }

  private:
    std::string path_;
    int fd_ = -1;
    bool onDisk_ = false;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Gives the new file the owner and permission bits of the regular file it replaces, or the
// process's default bits when there is none (mkostemp creates it readable by the owner only).
bool matchReplacedFile(int fd, const std::string& target) {
    struct stat existing;
    if (::lstat(target.c_str(), &existing) != 0) {
        return errno == ENOENT && ::fchmod(fd, defaultFileMode()) == 0;
    }
    if (!S_ISREG(existing.st_mode)) return ::fchmod(fd, defaultFileMode()) == 0;
    // Owner first: changing it clears the set-ID bits that fchmod then restores. Only root may
    // give a file away; anyone else keeps the file as their own.
    if (::fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
        !(errno == EPERM && ::geteuid() != 0)) {
        return false;
    }
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

// Makes the rename itself durable. The new content is already in place, so a folder that cannot
// be flushed does not undo the write.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void PlistNodeDeleter::operator()(plist_t node) const { plist_free(node); }

// ---------------------------------------------------------------------------------------------

bool PlistDictionaryView::contains(std::string_view key) const {
    return dictionaryItem(node_, key) != nullptr;
}

std::optional<std::string> PlistDictionaryView::stringValue(std::string_view key) const {
    return stringOf(dictionaryItem(node_, key));
}

std::optional<PlistDictionaryView> PlistDictionaryView::dictionaryValue(
    std::string_view key) const {
    plist_t item = dictionaryItem(node_, key);
    if (!item || plist_get_node_type(item) != PLIST_DICT) return std::nullopt;
    return PlistDictionaryView(item);
}

std::optional<std::string> PlistDictionaryView::firstArrayString(std::string_view key) const {
    plist_t item = dictionaryItem(node_, key);
    if (!item || plist_get_node_type(item) != PLIST_ARRAY || plist_array_get_size(item) == 0) {
        return std::nullopt;
    }
    return stringOf(plist_array_get_item(item, 0));
}

bool PlistDictionaryView::isEmptyArray(std::string_view key) const {
    plist_t item = dictionaryItem(node_, key);
    return item && plist_get_node_type(item) == PLIST_ARRAY && plist_array_get_size(item) == 0;
}

// ---------------------------------------------------------------------------------------------

std::optional<PropertyList> PropertyList::readFile(const std::string& path) {
    std::optional<std::string> bytes = FileManager::readRegularFile(path, kMaxFileBytes);
    if (!bytes) return std::nullopt;
    return parse(*bytes);
}

std::optional<PropertyList> PropertyList::parse(std::string_view bytes) {
    if (bytes.size() > kMaxFileBytes) return std::nullopt;
    if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());

    PlistNode root;
    if (bytes.starts_with(kBinaryMagic) || firstNonSpace(bytes) == '<') {
        root = parseWithLibplist(bytes);
    } else {
        root = OldStylePlistParser::parse(bytes);
    }
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
    return PropertyList(std::move(root));
}

void PropertyList::removeKey(std::string_view key) {
    // A binary list may hold the same key twice; every copy goes.
    while (dictionaryItem(node_.get(), key)) {
        plist_dict_remove_item(node_.get(), std::string(key).c_str());
    }
}

std::string PropertyList::toXml() const {
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node_.get(), &xml, &length);
    XmlBuffer owned(xml);
    if (!owned) return std::string();
    return std::string(owned.get(), length);
}

bool PropertyList::writeXmlAtomically(const std::string& path) const {
    const std::string xml = toXml();
    if (xml.empty()) return false;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return false;

    TemporaryFile temporary(folder, name);
    if (!temporary.created()) return false;
    if (!writeAll(temporary.fd(), xml) || !matchReplacedFile(temporary.fd(), path) ||
        ::fsync(temporary.fd()) != 0 || !temporary.close() || !temporary.renameOver(path)) {
        return false;
    }
    syncFolder(folder);
    return true;
}

}  // namespace Platform
