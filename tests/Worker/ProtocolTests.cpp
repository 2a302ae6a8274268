// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "Platform/StrayBytes.h"
#include "Worker/LineReader.h"
#include "Worker/Protocol.h"

namespace {

using namespace Worker;

// A clean with every member set: paths that are not UTF-8, reasons with causes, kept copies.
Session::CleanOutcome fullClean() {
    Session::CleanOutcome outcome;
    const std::string odd =
        "/Users/al\xff"
        "ice/Library/LaunchAgents/\xc3(x.plist";
    outcome.found.threats["OSX/Olyx.A"] = {odd, "/Library/Application Support/google/startp"};
    outcome.found.sizes[odd] = 512;
    outcome.found.sizes["/Library/Application Support/google/startp"] = std::nullopt;
    outcome.removalFailures = {odd};
    Platform::Problem immutable(Platform::Problem::Kind::kImmutable, 0, odd);
    immutable.causes.push_back(Platform::Problem::fromErrno(EPERM));
    outcome.failureReasons.emplace(odd, immutable);
    outcome.unexamined = {{"/Users/bob", Platform::Problem::fromErrno(EACCES)}};
    // Both kinds, each with the facts a window words: what the list starts, or what it injects.
    outcome.suspects = {{"/Library/LaunchAgents/x.plist", {"OSX/Sabpab.A"}, "/Library/\xffx"},
                        {"/Applications/T.app/Contents/Info.plist",
                         {"OSX/Flashback"},
                         std::nullopt,
                         SuspectList::Kind::kSystemLibraries,
                         "/usr/lib/libgmalloc.dylib:/System/Library/Frameworks/F.framework/F"}};
    RemovalStep step;
    step.action = RemovalStep::Action::kRepair;
    step.role = RemovalStep::Role::kRepairedList;
    step.path = odd;
    step.key = "DYLD_INSERT_LIBRARIES";
    step.outcome = RemovalStep::Outcome::kDone;
    step.kept = RemovalStep::Kept{"20261216T144102Z-3fa9c1", 3, {"/a/b"}, {"/a/c\xff"}};
    outcome.steps = {step};
    step.outcome = RemovalStep::Outcome::kFailed;
    step.reason = immutable;
    step.kept.reset();
    outcome.plan = RemovalPlan{step};
    outcome.remaining.threats["OSX/Olyx.A"] = {odd};
    outcome.dryRun = true;
    outcome.launchctlProgram = "/bin/launchctl";
    outcome.quarantineEntry = "20261216T144102Z-3fa9c1";
    outcome.refusal = Platform::Problem(Platform::Problem::Kind::kQuarantineUnavailable, 0, "full");
    outcome.quarantineUnavailable = true;
    return outcome;
}

TEST(ProtocolTest, EveryEventComesBackAsItWentByteForByte) {
    Quarantine::RestoreOutcome restore;
    restore.entryIds = {"20261216T144102Z-3fa9c1", "20261216T144103Z-000000"};
    restore.restored = {"/a/\x80"};
    restore.refused = {{"/b", Platform::Problem(Platform::Problem::Kind::kAlreadyThere)}};
    restore.notes = {{"/c", Platform::Problem(Platform::Problem::Kind::kSetIdBitsDropped)}};
    restore.error = Platform::Problem(Platform::Problem::kLastKind, 0, "store \xfe gone");
    restore.restoredLists = {"/a/\x80"};
    restore.threats = {{"/a/\x80",
                        "OSX/Flash\xff"
                        "back"},
                       {"/b", "OSX/Olyx.A"}};
    Session::Target target("/media/mac\xff", {"/media/mac\xff/Users/alice"});
    Session::ScanOutcome scan;
    scan.found = fullClean().found;
    scan.unexamined = fullClean().unexamined;
    scan.suspects = fullClean().suspects;
    scan.cancelled = true;
    const std::vector<Event> events = {
        Hello{kProtocolVersion, "1.0.0"},
        TargetChosen{target, {"no System folder"}},
        Progress{42, "/Users/alice/Library/LaunchAgents"},
        Scanned{scan},
        Cleaned{fullClean()},
        QuarantineEntries{{{"20261216T144102Z-3fa9c1", "2026-12-16T14:41:02Z", std::nullopt, 4}},
                          2},
        Restored{restore},
        Failed{{"bad-member", "ro\xffot"}},
    };
    for (const auto& event : events) {
        const std::string line = eventLine(event);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        auto parsed = parseEvent(line);
        ASSERT_TRUE(std::holds_alternative<Event>(parsed)) << line;
        EXPECT_EQ(std::get<Event>(parsed).index(), event.index());
        EXPECT_EQ(eventLine(std::get<Event>(parsed)), line);
    }
    // The parts a window reads, compared as values.
    auto cleaned = std::get<Cleaned>(std::get<Event>(parseEvent(eventLine(Cleaned{fullClean()}))));
    EXPECT_EQ(cleaned.outcome.found.threats, fullClean().found.threats);
    EXPECT_EQ(cleaned.outcome.found.sizes, fullClean().found.sizes);
    EXPECT_EQ(cleaned.outcome.failureReasons, fullClean().failureReasons);
    EXPECT_EQ(cleaned.outcome.steps.front().kept, fullClean().steps.front().kept);
    EXPECT_EQ(cleaned.outcome.plan->front().reason, fullClean().plan->front().reason);
    EXPECT_EQ(cleaned.outcome.refusal, fullClean().refusal);
    EXPECT_EQ(cleaned.outcome.suspects, fullClean().suspects);
    auto scanned = std::get<Scanned>(std::get<Event>(parseEvent(eventLine(Scanned{scan}))));
    EXPECT_EQ(scanned.outcome.suspects, fullClean().suspects);
    auto chosen =
        std::get<TargetChosen>(std::get<Event>(parseEvent(eventLine(TargetChosen{target, {}}))));
    EXPECT_EQ(chosen.target.root, target.root);
    EXPECT_EQ(chosen.target.homes, target.homes);
    EXPECT_FALSE(chosen.target.launchctl.has_value());
}

TEST(ProtocolTest, RequestsAreReadStrictlyAndAnythingElseIsAnErrorWithACode) {
    struct Case {
        std::string line;
        std::string error;  // empty: a request
    };
    const std::vector<Case> cases = {
        {R"({"request":"target"})", ""},
        {R"({"request":"target","root":"/media/mac"})", ""},
        {R"({"request":"scan"})", ""},
        {R"({"request":"clean","dry_run":true})", ""},
        {R"({"request":"quarantine"})", ""},
        {R"({"request":"restore","entry":"latest"})", ""},
        {R"({"request":"stop"})", ""},
        {R"({"request":"quit"})", ""},
        {R"({"request":"scan","store":"/tmp/mine"})", "bad-member"},
        {R"({"request":"clean","quarantine_dir":"/tmp"})", "bad-member"},
        {R"({"request":"target","root":7})", "bad-member"},
        {R"({"request":"target","root":"/a\u0000zz"})", "bad-member"},
        {R"({"request":"restore"})", "bad-member"},
        {R"({"request":"format"})", "unknown-request"},
        {R"({"request":["scan"]})", "bad-member"},
        {R"({"scan":true})", "bad-member"},
        {R"(["scan"])", "not-an-object"},
        {R"({"request":"scan")", "not-json"},
        {"", "not-json"},
        {std::string(40, '[') + std::string(40, ']'), "too-deep"},
        {R"({"request":"scan","x":")" + std::string(kMaxRequestBytes, 'a') + "\"}",
         "line-too-long"},
    };
    for (const auto& c : cases) {
        auto parsed = parseRequest(c.line);
        if (c.error.empty()) {
            ASSERT_TRUE(std::holds_alternative<Request>(parsed)) << c.line;
            EXPECT_EQ(nlohmann::json::parse(requestLine(std::get<Request>(parsed))),
                      nlohmann::json::parse(c.line));
        } else {
            ASSERT_TRUE(std::holds_alternative<ProtocolError>(parsed)) << c.line.substr(0, 80);
            EXPECT_EQ(std::get<ProtocolError>(parsed).code, c.error) << c.line.substr(0, 80);
        }
    }
}

TEST(ProtocolTest, EventsWithValuesOutOfRangeAreRefused) {
    const std::string good = eventLine(Cleaned{fullClean()});
    for (const auto& [member, value] : std::vector<std::pair<std::string, std::string>>{
             {R"("kind":)", "9999"},
             {R"("suspects":[{"kind":)", "2"},
             {R"("action":)", "-1"},
             {R"("outcome":)", "7"},
             {R"("item":)", "\"3\""},
             {R"("dry_run":)", "1"},
         }) {
        std::string bad = good;
        const auto at = bad.find(member);
        ASSERT_NE(at, std::string::npos) << member;
        const auto end = bad.find_first_of(",}", at);
        bad.replace(at + member.size(), end - at - member.size(), value);
        EXPECT_TRUE(std::holds_alternative<ProtocolError>(parseEvent(bad))) << member << value;
    }
    for (const char* line : {R"({"event":"progress","examined":-3,"place":"/"})",
                             R"({"event":"progress","examined":1.5,"place":"/"})",
                             R"({"event":"hello","protocol":4294967297,"version":"1"})",
                             R"({"event":"quarantine","entries":[],"unreadable":-1})"}) {
        EXPECT_TRUE(std::holds_alternative<ProtocolError>(parseEvent(line))) << line;
    }
    EXPECT_TRUE(std::holds_alternative<ProtocolError>(parseEvent(R"({"event":"reboot"})")));
}

TEST(ProtocolTest, NestingIsCountedOutsideStringsOnly) {
    EXPECT_EQ(nestingDepth(R"({"a":[{"b":"[[[[{{{{"}]})", 16), 3);
    EXPECT_EQ(nestingDepth(R"({"a":"\"[[["})", 16), 1);
    EXPECT_EQ(nestingDepth(std::string(1000000, '['), 16), 17);
}

TEST(StrayBytesTest, DisguisedBytesComeBackAndAForgedDisguiseIsRefused) {
    const std::string bytes = "a\xff\x80/\xc3\xa9/\xed\xa0\x80";
    EXPECT_EQ(Platform::StrayBytes::reveal(Platform::StrayBytes::disguise(bytes)), bytes);
    for (const std::string& forged : {std::string("a\0", 2), std::string("a\0f", 3),
                                      std::string("a\0FF", 4), std::string("\0zz", 3)}) {
        EXPECT_FALSE(Platform::StrayBytes::reveal(forged).has_value());
    }
}

// Lines from a pipe, with a writer on another thread.
std::vector<std::string> readAll(const std::string& input, std::size_t maxLine) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    std::thread writer([&input, fd = fds[1]] {
        for (std::size_t at = 0; at < input.size();) {
            const ssize_t written = ::write(fd, input.data() + at, input.size() - at);
            if (written <= 0) break;
            at += static_cast<std::size_t>(written);
        }
        ::close(fd);
    });
    LineReader reader(fds[0], maxLine);
    std::vector<std::string> lines;
    for (;;) {
        auto next = reader.next();
        if (std::holds_alternative<LineReader::End>(next)) break;
        lines.push_back(std::holds_alternative<LineReader::TooLong>(next)
                            ? "<too long>"
                            : std::get<LineReader::Line>(next).text);
    }
    writer.join();
    ::close(fds[0]);
    return lines;
}

TEST(LineReaderTest, AnOverLongLineIsSkippedToItsEndAndTheNextIsReadWhole) {
    const std::string huge(5 * 1024 * 1024, 'x');
    EXPECT_EQ(readAll("one\n" + huge + "\ntwo\n\nlast", 1024),
              (std::vector<std::string>{"one", "<too long>", "two", "", "last"}));
    EXPECT_EQ(readAll(huge, 1024), std::vector<std::string>{"<too long>"});
    EXPECT_EQ(readAll(std::string(1024, 'y') + "\n", 1024),
              std::vector<std::string>{std::string(1024, 'y')});
    EXPECT_EQ(readAll("", 1024), std::vector<std::string>{});
}

}  // namespace
