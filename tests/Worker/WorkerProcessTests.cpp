// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The worker as a process: the real program's refusals, and the server over a fixture volume
// driven through the protocol as the window drives it.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "EngineFixture.h"
#include "Worker/Protocol.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A child process with pipes on its standard input and output.
class Child {
  public:
    explicit Child(std::vector<std::string> argv) {
        int in[2];
        int out[2];
        EXPECT_EQ(::pipe(in), 0);
        EXPECT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> args;
        for (auto& word : argv) args.push_back(word.data());
        args.push_back(nullptr);
        EXPECT_EQ(::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~Child() {
        closeInput();
        if (output_ >= 0) ::close(output_);
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    void send(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(::write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void request(const Worker::Request& request) { send(Worker::requestLine(request)); }
    void closeInput() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
    }

    // The next line of output, or nothing at its end or after the patience.
    std::optional<std::string> line(std::chrono::milliseconds patience = 30s) {
        const auto deadline = Clock::now() + patience;
        for (;;) {
            if (auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string text = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return text;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd ready{output_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            char chunk[65536];
            const ssize_t count = ::read(output_, chunk, sizeof chunk);
            if (count <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(count));
        }
    }
    // The next event that is not progress.
    Worker::Event event() {
        for (;;) {
            auto text = line();
            if (!text) {
                ADD_FAILURE() << "the worker said nothing more";
                return Worker::Failed{{"silent", {}}};
            }
            auto parsed = Worker::parseEvent(*text);
            if (auto* error = std::get_if<Worker::ProtocolError>(&parsed)) {
                ADD_FAILURE() << "not an event: " << *text;
                return Worker::Failed{*error};
            }
            if (!std::holds_alternative<Worker::Progress>(std::get<Worker::Event>(parsed))) {
                return std::get<Worker::Event>(parsed);
            }
        }
    }
    template <class Kind>
    Kind expect() {
        Worker::Event next = event();
        if (!std::holds_alternative<Kind>(next)) {
            ADD_FAILURE() << "unexpected event: " << Worker::eventLine(next);
            return Kind{};
        }
        return std::get<Kind>(next);
    }
    std::string errorCode() { return expect<Worker::Failed>().error.code; }

    // The exit status once it ended, or nothing after the patience.
    std::optional<int> exitStatus(std::chrono::milliseconds patience) {
        const auto deadline = Clock::now() + patience;
        while (!status_ && Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else {
                std::this_thread::sleep_for(10ms);
            }
        }
        return status_;
    }

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffer_;
    std::optional<int> status_;
};

TEST(WorkerProgramTest, AnyArgumentButMinusRootIsRefusedBeforeAnythingIsRead) {
    const std::vector<std::vector<std::string>> refused = {
        {}, {"-root", "-root"}, {"--help"}, {"root"}, {"-root", "--store=/tmp"}, {""}};
    for (const auto& arguments : refused) {
        std::vector<std::string> argv{DEZI_WORKER_PROGRAM_BUILT};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        Child worker(argv);
        worker.request(Worker::UseTarget{});
        EXPECT_EQ(worker.exitStatus(10s), 2) << arguments.size();
        EXPECT_EQ(worker.line(1s), std::nullopt) << "it spoke";
    }
}

TEST(WorkerProgramTest, SaysHelloWithItsProtocolAndEndsWhenItsInputCloses) {
    Child worker({DEZI_WORKER_PROGRAM_BUILT, "-root"});
    const auto hello = worker.expect<Worker::Hello>();
    EXPECT_EQ(hello.protocol, Worker::kProtocolVersion);
    worker.closeInput();
    EXPECT_EQ(worker.exitStatus(1s), 0);
}

class WorkerServerTest : public EngineFixture {
  protected:
    WorkerServerTest()
        : store(tree / "store"),
          worker({DEZI_WORKER_TEST_HOST, root, recorder.program(), store, home}) {
        worker.expect<Worker::Hello>();
    }

    void infect() const {
        put("~/Library/LaunchAgents/www.google.com.tstart.plist",
            launchPlist("/Library/Application Support/google/startp"));
        put("/Library/Application Support/google/startp", "olyx program");
    }

    std::string store;
    Child worker;
};

TEST_F(WorkerServerTest, ScanCleanListAndRestoreThroughTheProtocol) {
    infect();
    worker.request(Worker::UseTarget{});
    const auto chosen = worker.expect<Worker::TargetChosen>();
    EXPECT_EQ(chosen.target.root, root);
    EXPECT_EQ(chosen.target.homes, std::vector<std::string>{home});

    worker.request(Worker::Scan{});
    const auto scanned = worker.expect<Worker::Scanned>();
    ASSERT_EQ(scanned.outcome.found.threats.count("OSX/Olyx.A"), 1u);
    EXPECT_EQ(scanned.outcome.found.infectedFileCount(), 2u);

    worker.request(Worker::Clean{});
    const auto cleaned = worker.expect<Worker::Cleaned>().outcome;
    EXPECT_FALSE(cleaned.refused());
    EXPECT_TRUE(cleaned.remaining.isEmpty());
    ASSERT_TRUE(cleaned.quarantineEntry.has_value());
    EXPECT_FALSE(exists("/Library/Application Support/google/startp"));
    EXPECT_FALSE(recorder.calls().empty());

    worker.request(Worker::ListQuarantine{});
    const auto listed = worker.expect<Worker::QuarantineEntries>();
    ASSERT_EQ(listed.entries.size(), 1u);
    EXPECT_EQ(listed.entries.front().id, *cleaned.quarantineEntry);

    worker.request(Worker::RestoreEntry{*cleaned.quarantineEntry});
    const auto restored = worker.expect<Worker::Restored>().outcome;
    EXPECT_FALSE(restored.error.has_value());
    EXPECT_EQ(restored.restored.size(), 2u);
    EXPECT_TRUE(exists("/Library/Application Support/google/startp"));

    worker.closeInput();
    EXPECT_EQ(worker.exitStatus(1s), 0);
}

TEST_F(WorkerServerTest, BadLinesGetErrorEventsAndTheWorkerStillAnswers) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"garbage", "not-json"},
        {std::string(2 * 1024 * 1024, '{'), "line-too-long"},
        {std::string(100, '[') + std::string(100, ']'), "too-deep"},
        {R"({"request":"scan","store":"/tmp/x"})", "bad-member"},
        {R"({"request":"format"})", "unknown-request"},
        {R"({"request":"scan"})", "no-target"},
        {R"({"request":"clean"})", "no-scan"},
        {R"({"request":"restore","entry":"latest"})", "no-target"},
    };
    for (const auto& [line, code] : cases) {
        worker.send(line);
        EXPECT_EQ(worker.errorCode(), code) << line.substr(0, 60);
    }
    worker.request(Worker::UseTarget{});
    worker.expect<Worker::TargetChosen>();
    // A clean needs a scan of the target first, also after a new target.
    worker.request(Worker::Clean{});
    EXPECT_EQ(worker.errorCode(), "no-scan");
    worker.request(Worker::Scan{});
    EXPECT_TRUE(worker.expect<Worker::Scanned>().outcome.found.isEmpty());
}

TEST_F(WorkerServerTest, AFolderIsCheckedByTheWorkerAndARefusalNamesWhy) {
    const auto file = tree / "plain-file";
    std::ofstream(file) << "x";
    for (const std::string& folder : {tree / "missing", file, tree / "empty-disk"}) {
        std::filesystem::create_directories(tree / "empty-disk");
        worker.request(Worker::UseTarget{folder});
        const auto refusal = worker.expect<Worker::Failed>().error;
        EXPECT_EQ(refusal.code, "target-refused") << folder;
        EXPECT_NE(refusal.detail.find(folder), std::string::npos) << refusal.detail;
    }
    // A disk with a home is taken, every home on it.
    worker.request(Worker::UseTarget{root});
    const auto chosen = worker.expect<Worker::TargetChosen>();
    EXPECT_EQ(chosen.target.homes, std::vector<std::string>{home});
    EXPECT_FALSE(chosen.target.launchctl.has_value());
}

TEST_F(WorkerServerTest, AProgramThatIsALinkOutOfTheVolumeIsNeverFollowed) {
    const auto victim = tree / "victim";
    std::ofstream(victim) << "not the trojan's";
    put("~/Library/LaunchAgents/www.google.com.tstart.plist",
        launchPlist("/Library/Application Support/google/startp"));
    std::filesystem::create_directories(host("/Library/Application Support/google"));
    std::filesystem::create_symlink(victim, host("/Library/Application Support/google/startp"));

    worker.request(Worker::UseTarget{});
    worker.expect<Worker::TargetChosen>();
    worker.request(Worker::Scan{});
    worker.expect<Worker::Scanned>();
    worker.request(Worker::Clean{});
    worker.expect<Worker::Cleaned>();
    std::ifstream kept(victim);
    std::string bytes((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(bytes, "not the trojan's");
}

}  // namespace
