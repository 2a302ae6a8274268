// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FeedBack/KuWebService/KuPostWebService.h"

#include <QFile>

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

void appendPartContent(std::string& body, const std::string& name, const QVariant& value) {
    switch (kindOf(value)) {
        case FormValueKind::Text:
            appendDisposition(body, name);
            body += value.toString().toStdString();
            break;
        case FormValueKind::Number:
            appendDisposition(body, name);
            body += numberText(value);
            break;
        case FormValueKind::File: {
            const QString path = value.toUrl().toLocalFile();
            const QString fileName =
                path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
            body += "Content-Disposition: form-data; name=\"" + name + "\"; filename=\"" +
                    fileName.toStdString() + "\"\r\n";
            body += "Content-Type: application/octet-stream\r\n\r\n";
            body += wholeFile(path);
            break;
        }
        case FormValueKind::Data: {
            appendDisposition(body, name);
            const QByteArray bytes = value.toByteArray();
            body.append(bytes.constData(), static_cast<size_t>(bytes.size()));
            break;
        }
        case FormValueKind::Other:
            break;
    }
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
    request->method = "POST";
    request->headers.emplace_back("Content-Type",
                                  std::string("multipart/form-data; boundary=") + kBoundary);
    request->body = generateFormData(_postDic);
    request->headers.emplace_back("Content-Length", std::to_string(request->body.size()));
    return request;
}

std::string KuPostWebService::generateFormData(const QVariantMap& fields) {
    const std::string boundary = kBoundary;
    std::string body;
    for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
        body += "--" + boundary + "\r\n";
        appendPartContent(body, field.key().toStdString(), field.value());
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}
