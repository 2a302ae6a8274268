// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// A Qt plugin that does nothing but say it was loaded: when its library is loaded it writes
// "uid=N euid=N" to loaded-<its folder's name> in the folder above its own. One source serves
// as a platform, platform theme, style or generic plugin, chosen when it is built.

#include <QObject>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

void markLoaded() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&markLoaded), &info) == 0 || !info.dli_fname) return;
    const std::string library = info.dli_fname;
    const std::string folder = library.substr(0, library.rfind('/'));
    const std::string mark =
        folder.substr(0, folder.rfind('/')) + "/loaded-" + folder.substr(folder.rfind('/') + 1);
    const std::string text =
        "uid=" + std::to_string(::getuid()) + " euid=" + std::to_string(::geteuid()) + "\n";
    const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

[[maybe_unused]] const bool kMarked = (markLoaded(), true);

}  // namespace

class MarkedPlugin : public QObject {
    Q_OBJECT
#if defined(MARKED_PLATFORM)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                          "marked.json")
#elif defined(MARKED_THEME)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformThemeFactoryInterface.5.1" FILE
                          "marked.json")
#elif defined(MARKED_STYLE)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QStyleFactoryInterface" FILE "marked.json")
#else
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QGenericPluginFactoryInterface" FILE "marked.json")
#endif
};

#include "MarkedPlugin.moc"
