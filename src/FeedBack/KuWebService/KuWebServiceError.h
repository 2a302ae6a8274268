// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "Platform/BlockingHttp.h"

// The error of one web exchange. The service's own errors carry their message text as the
// domain and a code of their own; an exchange that failed on the network carries the domain
// kKuNetworkErrorDomain, libcurl's result code and libcurl's description of it.
struct KuWebServiceError {
    std::string domain;
    long code = 0;
    std::string description;

    bool operator==(const KuWebServiceError&) const = default;

    // "url" was empty.
    static KuWebServiceError urlMissing();
    // "url" could not be turned into a request.
    static KuWebServiceError requestNotCreated();
    // "url" is a plain http address, and the service sends over https alone.
    static KuWebServiceError notEncrypted();
    // The part of the program that speaks to the web could not be loaded; the description
    // says why.
    static KuWebServiceError webModuleMissing(const std::string& why);
    // An exchange that failed with kKuWebModuleMissingHttpCode is webModuleMissing.
    static KuWebServiceError fromNetwork(const Platform::HttpError& error);
};

inline constexpr const char* kKuNetworkErrorDomain = "libcurl";
inline constexpr long kKuUrlMissingCode = 100;
inline constexpr long kKuRequestNotCreatedCode = 101;
inline constexpr long kKuNotEncryptedCode = 102;
inline constexpr long kKuWebModuleMissingCode = 103;
// The code of an exchange that could not start because the web client module could not be
// loaded; libcurl gives no negative codes.
inline constexpr int kKuWebModuleMissingHttpCode = -1;
