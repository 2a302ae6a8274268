// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuWebService/KuWebServiceError.h"

KuWebServiceError KuWebServiceError::urlMissing() {
    return {"URL Can not be nil!", kKuUrlMissingCode, {}};
}

KuWebServiceError KuWebServiceError::requestNotCreated() {
    return {"URL Request Create Error!", kKuRequestNotCreatedCode, {}};
}

KuWebServiceError KuWebServiceError::notEncrypted() {
    return {"URL Is Not HTTPS!", kKuNotEncryptedCode, {}};
}

KuWebServiceError KuWebServiceError::webModuleMissing(const std::string& why) {
    return {"Web Module Not Loaded!", kKuWebModuleMissingCode, why};
}

KuWebServiceError KuWebServiceError::fromNetwork(const Platform::HttpError& error) {
    if (error.code == kKuWebModuleMissingHttpCode) return webModuleMissing(error.message);
    return {kKuNetworkErrorDomain, error.code, error.message};
}
