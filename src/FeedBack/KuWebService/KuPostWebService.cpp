// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuWebService/KuPostWebService.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

enum class FormValueKind { Text, Number, File, Data, Other };

FormValueKind kindOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QString:
            return FormValueKind::Text;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return FormValueKind::Number;
        case QMetaType::QUrl:
            return value.toUrl().isLocalFile() ? FormValueKind::File : FormValueKind::Other;
        case QMetaType::QByteArray:
            return FormValueKind::Data;
        default:
            return FormValueKind::Other;
    }
}

// A number's decimal text as a number object gives it: a truth value counts as 1 or 0.
std::string numberText(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? "1" : "0";
    return value.toString().toStdString();
}

std::string wholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

void appendDisposition(std::string& body, const std::string& name) {
    body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
}

// A part's headers and content, without the boundary lines around it.
std::string partOf(const std::string& name, const QVariant& value) {
    std::string part;
    switch (kindOf(value)) {
        case FormValueKind::Text:
            appendDisposition(part, name);
            part += value.toString().toStdString();
            break;
        case FormValueKind::Number:
            appendDisposition(part, name);
            part += numberText(value);
            break;
        case FormValueKind::File: {
            const QString path = value.toUrl().toLocalFile();
            const QString fileName =
                path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
            part += "Content-Disposition: form-data; name=\"" + name + "\"; filename=\"" +
                    fileName.toStdString() + "\"\r\n";
            part += "Content-Type: application/octet-stream\r\n\r\n";
            part += wholeFile(path);
            break;
        }
        case FormValueKind::Data: {
            appendDisposition(part, name);
            const QByteArray bytes = value.toByteArray();
            part.append(bytes.constData(), static_cast<size_t>(bytes.size()));
            break;
        }
        case FormValueKind::Other:
            break;
    }
    return part;
}

}  // namespace

std::shared_ptr<KuPostWebService> KuPostWebService::create() { return create(Settings{}); }

std::shared_ptr<KuPostWebService> KuPostWebService::create(Settings settings) {
    return std::shared_ptr<KuPostWebService>(new KuPostWebService(settings));
}

KuPostWebService::KuPostWebService(Settings settings) : KuWebService(settings) {}

std::optional<Platform::HttpRequest> KuPostWebService::setUpRequest(
    std::optional<KuWebServiceError>* error) const {
    auto request = createRequest(error);
    if (!request) return std::nullopt;
    KuFormData form = generateFormData(_postDic);
    request->method = "POST";
    request->headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + form.boundary);
    request->body = std::move(form.body);
    request->headers.emplace_back("Content-Length", std::to_string(request->body.size()));
    return request;
}

std::string KuPostWebService::randomBoundary() {
    char digits[33];
    QRandomGenerator* random = QRandomGenerator::system();
    std::snprintf(digits, sizeof digits, "%016llx%016llx",
                  static_cast<unsigned long long>(random->generate64()),
                  static_cast<unsigned long long>(random->generate64()));
    return std::string("DeziZavure-") + digits;
}

KuFormData KuPostWebService::generateFormData(const QVariantMap& fields) {
    return generateFormData(fields, randomBoundary);
}

KuFormData KuPostWebService::generateFormData(const QVariantMap& fields,
                                              const BoundarySource& draw) {
    std::vector<std::string> parts;
    for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
        parts.push_back(partOf(field.key().toStdString(), field.value()));
    }
    KuFormData form;
    auto inUse = [&parts](const std::string& boundary) {
        return boundary.empty() ||
               std::any_of(parts.begin(), parts.end(), [&boundary](const std::string& part) {
                   return part.find(boundary) != std::string::npos;
               });
    };
    do {
        form.boundary = draw();
    } while (inUse(form.boundary));
    for (const std::string& part : parts) {
        form.body += "--" + form.boundary + "\r\n" + part + "\r\n";
    }
    form.body += "--" + form.boundary + "--\r\n";
    return form;
}
