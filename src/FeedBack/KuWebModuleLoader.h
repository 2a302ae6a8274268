// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "FeedBack/KuWebModule.h"

// The web client module as the desktop app uses it: opened on the first web request, so libcurl,
// libxml2 and what they bring load only then, and kept until the process ends. A module that
// cannot be opened or is not this build's is a failure each entry reports as its own (an
// exchange fails with kKuWebModuleMissingHttpCode), never a throw.
class KuWebModule {
  public:
    // Opens the module file at `path` (no search path is consulted) and checks its table.
    explicit KuWebModule(const std::string& path);

    // Why the module cannot be used; none when it can.
    const std::optional<std::string>& failure() const { return failure_; }

    Platform::HttpExchange sendBlocking(const Platform::HttpRequest& request,
                                        const Platform::HttpObserver& observer = {}) const;
    std::optional<std::string> renderFeedBackDocument(const std::optional<KuThreatFiles>& files,
                                                      const KuFeedBackFields& fields) const;
    std::optional<KuFeedBackReply> readReply(const std::optional<std::string>& data) const;

    // The module of this process, opened on the first call: the one installed with the running
    // program, or the one useForThisProcess named.
    static const KuWebModule& shared();
    // Names the file shared() opens instead of the installed one; called before its first use by
    // test programs, which do not lie where the app is installed.
    static void useForThisProcess(std::string path);
    // Where the module lies as the install laid it out next to the running program, else at the
    // configured place.
    static std::string installedPath();

  private:
    // Opens and checks the module; what is wrong with it, if anything.
    std::optional<std::string> load(const std::string& path);

    struct Closer {
        void operator()(void* handle) const;
    };

    std::unique_ptr<void, Closer> handle_;
    const KuWebModuleEntries* entries_ = nullptr;
    std::optional<std::string> failure_;
};
