#include <gtest/gtest.h>

#include <sstream>

#include "CommandLine/HumanReport.h"

// Fixture volumes have no service manager, so the binary's tests never see the launchctl steps of
// a plan; the running system's plan is checked here.
TEST(HumanReportTest, RemovalPlanOfTheRunningSystemNamesTheLaunchctlCommands) {
    RemovalPlan plan;
    plan.unsetsInjectedVariable = true;
    plan.unloadedServices = {"/Users/alice/Library/LaunchAgents/com.java.update.plist"};
    plan.deletedFiles = {"/Users/alice/.jupdate"};
    plan.refusedFiles = {"/usr/lib/libinject.dylib"};

    std::ostringstream out;
    CommandLine::HumanReport::writeRemovalPlan(out, plan, std::string("/bin/launchctl"));
    EXPECT_EQ(
        out.str(),
        "Dry run: nothing was changed. A removal would:\n"
        "  run /bin/launchctl unsetenv DYLD_INSERT_LIBRARIES\n"
        "  run /bin/launchctl unload /Users/alice/Library/LaunchAgents/com.java.update.plist\n"
        "  delete /Users/alice/Library/LaunchAgents/com.java.update.plist\n"
        "  delete /Users/alice/.jupdate\n"
        "  keep /usr/lib/libinject.dylib: a file of the operating system is never deleted\n");
}
