// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Builds the multipart form of a feedback from arbitrary field values and reads it back with a
// parser of its own, written from the format alone (RFC 7578): every part must come back, in
// the map's order, with its name and its exact bytes, and the request must announce the body's
// true length and its boundary. The boundaries offered first are ones the input may well hold
// (a fixed word, then short numbered ones), so the check that a boundary no part holds is chosen
// is put to work; names that are not plain words are skipped.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FeedBack/KuWebService/KuPostWebService.h"

namespace {

using Part = std::pair<std::string, std::string>;  // name, content

// The boundaries offered in turn: a fixed word, then "b0", "b1", ... which an input cannot all
// hold.
KuPostWebService::BoundarySource likelyBoundaries() {
    auto drawn = std::make_shared<int>(-1);
    return [drawn] {
        const int index = (*drawn)++;
        return index < 0 ? std::string("_insert_some_boundary_here_") : "b" + std::to_string(index);
    };
}

// The name in a Content-Disposition header line: form-data; name="..."
std::optional<std::string> dispositionName(std::string_view headers) {
    constexpr std::string_view kPrefix = "Content-Disposition: form-data; name=\"";
    if (!headers.starts_with(kPrefix)) return std::nullopt;
    headers.remove_prefix(kPrefix.size());
    const std::size_t quote = headers.find('"');
    if (quote == std::string_view::npos) return std::nullopt;
    return std::string(headers.substr(0, quote));
}

// The parts of a body: "--B\r\n" part "\r\n--B\r\n" part ... "\r\n--B--\r\n", each part being
// headers, an empty line and the content.
std::optional<std::vector<Part>> parseMultipart(std::string_view body,
                                                const std::string& boundary) {
    const std::string first = "--" + boundary + "\r\n";
    const std::string between = "\r\n--" + boundary + "\r\n";
    const std::string last = "\r\n--" + boundary + "--\r\n";
    std::vector<Part> parts;
    if (body == "--" + boundary + "--\r\n") return parts;
    if (!body.starts_with(first) || !body.ends_with(last)) return std::nullopt;
    body = body.substr(first.size(), body.size() - first.size() - last.size());
    for (;;) {
        const std::size_t end = body.find(between);
        const std::string_view part = body.substr(0, end);
        const std::size_t blank = part.find("\r\n\r\n");
        if (blank == std::string_view::npos) return std::nullopt;
        auto name = dispositionName(part.substr(0, blank + 2));
        if (!name) return std::nullopt;
        parts.emplace_back(*name, std::string(part.substr(blank + 4)));
        if (end == std::string_view::npos) break;
        body.remove_prefix(end + between.size());
    }
    return parts;
}

bool isPlainWord(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!word) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Fields are "name=value" separated by zero bytes; a value that begins with "#" is sent as
    // bytes (QByteArray), any other as text.
    std::string_view input(reinterpret_cast<const char*>(data), size);
    QVariantMap fields;
    while (!input.empty()) {
        const std::size_t zero = input.find('\0');
        const std::string_view field = input.substr(0, zero);
        input.remove_prefix(zero == std::string_view::npos ? input.size() : zero + 1);
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos || !isPlainWord(field.substr(0, equals))) return 0;
        const QString name = QString::fromLatin1(field.data(), static_cast<int>(equals));
        const std::string_view value = field.substr(equals + 1);
        if (value.starts_with('#')) {
            fields.insert(name, QByteArray(value.data() + 1, static_cast<int>(value.size() - 1)));
        } else {
            fields.insert(name, QString::fromUtf8(value.data(), static_cast<int>(value.size())));
        }
    }

    const KuFormData form = KuPostWebService::generateFormData(fields, likelyBoundaries());
    std::vector<Part> expected;
    for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
        const QVariant& value = field.value();
        const std::string content = value.typeId() == QMetaType::QByteArray
                                        ? value.toByteArray().toStdString()
                                        : value.toString().toStdString();
        expected.emplace_back(field.key().toStdString(), content);
    }
    for (const auto& [name, content] : expected) {
        if (content.find(form.boundary) != std::string::npos) __builtin_trap();
    }
    if (parseMultipart(form.body, form.boundary) != expected) __builtin_trap();

    // A request carries a boundary of its own, announced with the body's true length.
    auto service = KuPostWebService::create();
    service->setUrl(QUrl(QStringLiteral("http://127.0.0.1/form")));
    service->setPostDic(fields);
    const auto request = service->setUpRequest();
    if (!request) __builtin_trap();
    std::optional<std::string> boundary;
    bool announced = false;
    constexpr std::string_view kType = "multipart/form-data; boundary=";
    for (const auto& [header, value] : request->headers) {
        if (header == "Content-Length") announced = value == std::to_string(request->body.size());
        if (header == "Content-Type" && value.starts_with(kType))
            boundary = value.substr(kType.size());
    }
    if (!announced || !boundary || parseMultipart(request->body, *boundary) != expected) {
        __builtin_trap();
    }
    return 0;
}
