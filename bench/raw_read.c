// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The least a scan of launch property lists must do, as a C program: list each folder given, then
// open, read to the end and close each entry. Prints the number of bytes read.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static unsigned long long readFolder(const char* path) {
    DIR* folder = opendir(path);
    if (!folder) return 0;
    static char buffer[65536];
    unsigned long long total = 0;
    struct dirent* entry;
    while ((entry = readdir(folder))) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        int fd = openat(dirfd(folder), entry->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ssize_t count;
        while ((count = read(fd, buffer, sizeof buffer)) > 0) total += (unsigned long long)count;
        close(fd);
    }
    closedir(folder);
    return total;
}

int main(int argc, char** argv) {
    unsigned long long total = 0;
    for (int i = 1; i < argc; ++i) total += readFolder(argv[i]);
    printf("%llu\n", total);
    return 0;
}
