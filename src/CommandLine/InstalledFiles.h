// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace CommandLine {

// Files installed with the tool, found from where the running executable lies: the data folder
// stands in the same place relative to the programs' folder whatever the prefix, so a tool
// installed with `cmake --install --prefix /opt/x` or packaged for /usr names its own files.
// The same holds for the folder of its helper programs.
class InstalledFiles {
  public:
    // The JSON Schema of the tool's documents
    // ("/usr/share/dezizavure/dezizavure-report.schema.json").
    static std::string reportSchema();
    // The program that runs the commands that talk to the web service
    // ("/usr/libexec/dezizavure/dezizavure-web").
    static std::string webProgram();
};

}  // namespace CommandLine
