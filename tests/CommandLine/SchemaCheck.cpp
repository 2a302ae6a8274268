// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SchemaCheck.h"

#include <mutex>
#include <unordered_map>

#include "TempTree.h"
#include "ToolRunner.h"

namespace CliTest {
namespace {

constexpr const char* kValidate = R"(
import json, sys
from jsonschema import Draft202012Validator
with open(sys.argv[1]) as f:
    schema = json.load(f)
Draft202012Validator.check_schema(schema)
# The published objects are open for members later minor versions add; the tool's own documents
# must hold no member this version does not name, so they are checked with the objects closed.
def closed(node):
    if isinstance(node, dict):
        return {key: (False if key in ('additionalProperties', 'unevaluatedProperties')
                      and value is True else closed(value)) for key, value in node.items()}
    if isinstance(node, list):
        return [closed(item) for item in node]
    return node
schema = closed(schema)
with open(sys.argv[2], 'rb') as f:
    document = json.loads(f.read().decode('utf-8'))
for error in Draft202012Validator(schema).iter_errors(document):
    print('/'.join(str(part) for part in error.absolute_path) + ': ' + error.message)
)";

std::string problemsFromPython(const std::string& documentText) {
    TestSupport::TempTree scratch;
    std::string documentPath = scratch.write("document.json", documentText);
    ToolRun check =
        runProgram(DEZI_SCHEMA_PYTHON, {"-c", kValidate, DEZI_REPORT_SCHEMA, documentPath});
    if (check.exitStatus != 0) return "the schema check did not run: " + check.err;
    return check.out;
}

}  // namespace

std::string schemaProblems(const std::string& documentText) {
    // A document a test reads was checked when the tool wrote it: Python runs once for it.
    static std::mutex lock;
    static std::unordered_map<std::string, std::string> checked;
    {
        std::lock_guard<std::mutex> held(lock);
        if (auto known = checked.find(documentText); known != checked.end()) return known->second;
    }
    std::string problems = problemsFromPython(documentText);
    std::lock_guard<std::mutex> held(lock);
    checked.emplace(documentText, problems);
    return problems;
}

}  // namespace CliTest
