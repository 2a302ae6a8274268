// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QVariantMap>

#include <memory>
#include <optional>
#include <string>

#include "FeedBack/KuWebService/KuWebService.h"

// The web service that sends its field dictionary as an HTTP POST in the multipart/form-data
// encoding. Only the building of the request differs; modes, callbacks and errors are those of
// KuWebService.
class KuPostWebService : public KuWebService {
  public:
    // Fixed for every request; the content is never searched for it.
    static constexpr const char* kBoundary = "_insert_some_boundary_here_";

    static std::shared_ptr<KuPostWebService> create();
    static std::shared_ptr<KuPostWebService> create(Settings settings);

    // Field name to value. A QString is sent as its UTF-8 text, a number as its decimal text, a
    // QUrl of a local file as an upload of that file, a QByteArray as its bytes; any other
    // value gives a part with neither headers nor content. Must not change while a request of
    // this service is being set up.
    const QVariantMap& postDic() const { return _postDic; }
    void setPostDic(QVariantMap postDic) { _postDic = std::move(postDic); }

    std::optional<Platform::HttpRequest> setUpRequest(
        std::optional<KuWebServiceError>* error = nullptr) const override;

    // The whole multipart body for the fields, parts in the map's key order; attached files are
    // read now, and one that cannot be read contributes no bytes.
    static std::string generateFormData(const QVariantMap& fields);

  private:
    explicit KuPostWebService(Settings settings);

    QVariantMap _postDic;
};
