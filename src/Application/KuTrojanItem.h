// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QString>

#include <cstdint>
#include <string>

// One infected file as the threat tree and the detail list show it. Filled once, from what the
// scan reported, or from what a removal or a restore did to it; nothing changes it afterwards.
class KuTrojanItem {
  public:
    // The size is the one the scan measured (a folder counts all it holds, a link itself); never
    // fails for lack of a file.
    KuTrojanItem(std::string path, std::uint64_t size);
    // A file a removal or a restore dealt with: what became of it instead of a size.
    KuTrojanItem(std::string path, QString outcome);

    const QString& fileName() const { return fileName_; }
    // The path exactly as the scan listed it, as bytes.
    const std::string& filePath() const { return filePath_; }
    // The same path for display.
    QString displayPath() const;
    const QIcon& fileIcon() const { return fileIcon_; }
    std::uint64_t fileSize() const { return fileSize_; }
    // Empty for a file as the scan found it.
    const QString& outcome() const { return outcome_; }

    static constexpr int kIconSize = 16;

  private:
    QString fileName_;
    std::string filePath_;
    QIcon fileIcon_;
    std::uint64_t fileSize_ = 0;
    QString outcome_;
};
