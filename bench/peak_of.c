// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs a program and writes its peak resident memory (KiB) to a file:
//   bench_peak_of RESULT_FILE PROGRAM [ARGUMENT...]
// The kernel counts a child's peak from the memory of the process that started it, so a large
// benchmark cannot measure the tool's own peak directly; this small process starts it instead.
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        fputs("usage: bench_peak_of RESULT_FILE PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child) return 2;
    FILE* result = fopen(argv[1], "w");
    if (!result) return 2;
    fprintf(result, "%ld\n", usage.ru_maxrss);
    if (fclose(result) != 0) return 2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
