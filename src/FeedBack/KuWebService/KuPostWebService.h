// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FeedBack/KuWebService/KuWebService.h"

// The web service that sends its field dictionary as an HTTP POST in the multipart/form-data
// encoding. Only the building of the request differs; modes, callbacks and errors are those of
// KuWebService.
// A multipart body and the boundary that separates its parts.
struct KuFormData {
    std::string boundary;
    std::string body;
};

class KuPostWebService : public KuWebService {
  public:
    using BoundarySource = std::function<std::string()>;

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
    // read now, and one that cannot be read contributes no bytes. The boundary is new for every
    // body, drawn from the system's random source, and drawn again while any part (its headers
    // or its content) holds it, so no content can end its part early or forge another.
    static KuFormData generateFormData(const QVariantMap& fields);
    // The same with the boundaries drawn from `draw`, which must not always give one in use.
    static KuFormData generateFormData(const QVariantMap& fields, const BoundarySource& draw);
    // "DeziZavure-" and 32 random hexadecimal digits.
    static std::string randomBoundary();

  private:
    explicit KuPostWebService(Settings settings);

    QVariantMap _postDic;
};
