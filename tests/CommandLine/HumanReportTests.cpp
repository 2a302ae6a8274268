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

// File names on a Mac disk are chosen by its owner, or by the trojan: none may drive the terminal.
TEST(HumanReportTest, PathsAreShownWithTheirControlCharactersEscaped) {
    RemovalPlan plan;
    plan.unloadedServices = {"/Users/alice/Library/LaunchAgents/\x1b[2Jcom.plist"};
    plan.repairedPlists = {{"/Users/alice/.MacOSX/environment\n.plist", "DYLD_INSERT_LIBRARIES"}};
    plan.deletedFiles = {"/Users/alice/.j\xc2\x9bupdate", "/Library/\xff"};
    plan.sweptCacheFolder = "/var/folders/\x7f";

    std::ostringstream out;
    CommandLine::HumanReport::writeRemovalPlan(out, plan, std::string("/bin/launchctl"));
    EXPECT_EQ(out.str(),
              "Dry run: nothing was changed. A removal would:\n"
              "  run /bin/launchctl unload /Users/alice/Library/LaunchAgents/\\x1b[2Jcom.plist\n"
              "  delete /Users/alice/Library/LaunchAgents/\\x1b[2Jcom.plist\n"
              "  repair /Users/alice/.MacOSX/environment\\x0a.plist: remove DYLD_INSERT_LIBRARIES\n"
              "  delete /Users/alice/.j\\u009bupdate\n"
              "  delete /Library/\\xff\n"
              "  delete the Launch Services caches below /var/folders/\\x7f\n");
}
