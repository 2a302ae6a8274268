// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// What starting a command-line tool costs at the least: a C program that prints one line.
#include <stdio.h>

int main(void) {
    puts("dezizavure 1.0.0");
    return 0;
}
