#include <gtest/gtest.h>

#include <sstream>

#include "CommandLine/HumanReport.h"

// Fixture volumes have no service manager, so the binary's tests never see the launchctl steps of
// a plan; the running system's plan is checked here.
TEST(HumanReportTest, RemovalPlanOfTheRunningSystemNamesTheLaunchctlCommands) {
    using Action = RemovalStep::Action;
    using Role = RemovalStep::Role;
    const std::string agent = "/Users/alice/Library/LaunchAgents/com.java.update.plist";
    auto planned = [](Action action, Role role, std::string path, std::string reason = {}) {
        return RemovalStep{
            action, role, std::move(path), {}, RemovalStep::Outcome::kPlanned, std::move(reason)};
    };
    RemovalPlan plan = {
        planned(Action::kUnsetenv, Role::kInjectedVariable, "DYLD_INSERT_LIBRARIES"),
        planned(Action::kUnload, Role::kServiceList, agent),
        planned(Action::kDelete, Role::kInjectedLibrary, "/usr/lib/libinject.dylib",
                "a file of the operating system is never deleted"),
        planned(Action::kDelete, Role::kProgram, "/Users/alice/.jupdate"),
        planned(Action::kDelete, Role::kServiceList, agent),
    };

    std::ostringstream out;
    CommandLine::HumanReport::writeRemovalPlan(out, plan, std::string("/bin/launchctl"));
    EXPECT_EQ(
        out.str(),
        "Dry run: nothing was changed. A removal would:\n"
        "  run /bin/launchctl unsetenv DYLD_INSERT_LIBRARIES\n"
        "  run /bin/launchctl unload /Users/alice/Library/LaunchAgents/com.java.update.plist\n"
        "  keep /usr/lib/libinject.dylib: a file of the operating system is never deleted\n"
        "  delete /Users/alice/.jupdate\n"
        "  delete /Users/alice/Library/LaunchAgents/com.java.update.plist\n");
}
