// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "FixtureVolume.h"
#include "JsonDocument.h"
#include "TempTree.h"
#include "ToolRunner.h"

using namespace CliTest;
using namespace TestSupport;

namespace {

// Reads the document the way a Python consumer would and prints each path's bytes in hex, one per
// line: the root, the homes, then every threat path.
constexpr const char* kFsencodePaths = R"(
import json, os, sys
with open(sys.argv[1], 'rb') as f:
    doc = json.loads(f.read().decode('utf-8'))
paths = [doc['target']['root']] + doc['target']['homes']
for name in sorted(doc['threats']):
    paths += doc['threats'][name]
for path in paths:
    print(os.fsencode(path).hex())
)";

std::string hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

}  // namespace

// A path is bytes: one that is not UTF-8 must reach a JSON consumer without losing any of them.
TEST(NonUtf8PathTest, StrayBytesTravelAsSurrogateEscapesAndComeBackExactly) {
    FixtureVolume volume;
    const std::string user = "zo\xc3\xab";           // a valid two-byte UTF-8 letter
    const std::string agentName = "com.\xff.plist";  // a byte that is never UTF-8
    std::string home = volume.home(user);
    volume.addHiddenService("~" + user + "/Library/LaunchAgents/" + agentName,
                            "/Library/.j\xc3\xbcpdate");

    ToolRun run = runTool({"scan", "--root", volume.root(), "--all-users", "--json"});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_NE(run.out.find("com.\\udcff.plist"), std::string::npos) << run.out;
    EXPECT_EQ(schemaProblems(run.out), "");
    // Valid UTF-8 stays as it is, unescaped.
    EXPECT_NE(run.out.find("/Users/zo\xc3\xab/"), std::string::npos) << run.out;

    TestSupport::TempTree scratch;
    std::string documentPath = scratch.write("document.json", run.out);
    ToolRun python = runProgram(DEZI_PYTHON, {"-c", kFsencodePaths, documentPath});
    ASSERT_EQ(python.exitStatus, 0) << python.err;
    std::string expected = hex(volume.root()) + "\n" + hex(home) + "\n" +
                           hex(volume.host("/Library/.j\xc3\xbcpdate")) + "\n" +
                           hex(home + "/Library/LaunchAgents/" + agentName) + "\n";
    EXPECT_EQ(python.out, expected);
}
