// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Quarantine/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The stores written before keep their digests: the standard's own test vectors, whole and fed in
// pieces of every size, as a kept copy is read.
TEST(Sha256Test, GivesTheStandardsDigestsWholeAndInPieces) {
    struct Case {
        std::string bytes;
        const char* digest;
    };
    for (const auto& c : {
             Case{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
             Case{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
             Case{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                  "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
             Case{std::string(1000000, 'a'),
                  "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
         }) {
        EXPECT_EQ(Quarantine::Sha256::of(c.bytes), c.digest) << c.bytes.size();
        for (std::size_t piece :
             {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65536}}) {
            Quarantine::Sha256 sha;
            for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
                sha.add(std::string_view(c.bytes).substr(at, piece));
            }
            EXPECT_EQ(sha.digest(), c.digest) << c.bytes.size() << " in pieces of " << piece;
        }
    }
}

}  // namespace
