#include "LaunchctlRecorder.h"

#include <plist/plist.h>

#include <filesystem>
#include <memory>

namespace TestSupport {

LaunchctlRecorder::LaunchctlRecorder(const TempTree& tree)
    : program_(tree / "tools/launchctl"), record_(tree / "tools/launchctl.calls") {
    std::filesystem::create_directories(tree / "tools");
    std::filesystem::copy_file(DEZI_TEST_PEERS_DIR "/launchctl-recorder.sh", program_);
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
}

std::vector<std::vector<std::string>> LaunchctlRecorder::calls() const {
    std::vector<std::vector<std::string>> calls;
    std::vector<std::string> current;
    std::string argument;
    for (char c : readFile(record_)) {
        if (c == '\0') {
            current.push_back(std::move(argument));
            argument.clear();
        } else if (c == '\036') {
            calls.push_back(std::move(current));
            current.clear();
        } else {
            argument.push_back(c);
        }
    }
    return calls;
}

std::string xmlPlist(const std::string& dictionaryBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           dictionaryBody + "\n</dict>\n</plist>\n";
}

std::string binaryPlistFromXml(const std::string& xml) {
    plist_t node = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
    std::unique_ptr<void, void (*)(plist_t)> owned(node, plist_free);
    char* bytes = nullptr;
    uint32_t length = 0;
    if (node) plist_to_bin(node, &bytes, &length);
    std::string binary(bytes ? bytes : "", length);
    plist_to_bin_free(bytes);
    return binary;
}

}  // namespace TestSupport
