#include "CommandLine/HumanReport.h"

#include "Application/KuBrenloUtil.h"
#include "CommandLine/TerminalText.h"

namespace CommandLine::HumanReport {
namespace {

// Paths come from the scanned disk, whose owner chose them.
std::string shown(std::string_view text) { return TerminalText::escaped(text); }

std::string sizeText(const std::optional<std::uint64_t>& size) {
    return size ? convertSizeByB(*size) : "absent";
}

void writeTarget(std::ostream& out, const ResolvedTarget& target) {
    out << "Target: root " << shown(target.root) << '\n';
    for (const auto& home : target.homes) out << "  home " << shown(home) << '\n';
    out << '\n';
}

void writeThreatBlocks(std::ostream& out, const ThreatListing& listing, std::string_view indent) {
    for (const auto& [threatName, paths] : listing.threats) {
        out << indent << threatName << '\n';
        for (const auto& path : paths) {
            auto size = listing.sizes.find(path);
            out << indent << "  " << shown(path) << "  ("
                << sizeText(size == listing.sizes.end() ? std::nullopt : size->second) << ")\n";
        }
    }
}

// "Heading: nothing", or the heading and one indented block per threat.
void writeThreatSection(std::ostream& out, std::string_view heading, const ThreatListing& listing) {
    if (listing.isEmpty()) {
        out << heading << ": nothing\n";
        return;
    }
    out << heading << ":\n";
    writeThreatBlocks(out, listing, "  ");
}

void writeVerdict(std::ostream& out, bool isClean) {
    out << "Verdict: " << (isClean ? "clean" : "infected") << '\n';
}

void writeRemovalFailures(std::ostream& out, const RemovalResult& failures) {
    if (failures.empty()) {
        out << "Removal failures: none\n";
        return;
    }
    out << "Removal failures:\n";
    for (const auto& path : failures) out << "  " << shown(path) << '\n';
}

}  // namespace

void writeScan(std::ostream& out, const ScanReport& report) {
    writeTarget(out, report.target);
    if (report.isClean()) out << "No threats found.\n";
    writeThreatBlocks(out, report.found, "");
    out << "Infected files: " << report.found.infectedFileCount() << '\n';
    writeVerdict(out, report.isClean());
}

void writeClean(std::ostream& out, const CleanReport& report) {
    writeTarget(out, report.target);
    if (!report.launchctlProgram) {
        writeOfflineNotice(out, report.target.root);
        out << '\n';
    }
    writeThreatSection(out, "Found", report.found);
    out << "Infected files: " << report.found.infectedFileCount() << "\n\n";
    if (report.plan) {
        // Nothing was removed, so what remains is what was found, shown just above.
        writeRemovalPlan(out, *report.plan, report.launchctlProgram);
    } else {
        writeRemovalFailures(out, report.removalFailures);
        writeThreatSection(out, "Remaining", report.remaining);
    }
    writeVerdict(out, report.isClean());
}

void writeOfflineNotice(std::ostream& out, const std::string& root) {
    out << "launchctl steps are skipped: " << shown(root)
        << " is an offline volume without a service manager.\n";
}

void writeRemovalPlan(std::ostream& out, const RemovalPlan& plan,
                      const std::optional<std::string>& launchctlProgram) {
    out << "Dry run: nothing was changed. A removal would:\n";
    if (plan.unsetsInjectedVariable && launchctlProgram) {
        out << "  run " << shown(*launchctlProgram) << " unsetenv DYLD_INSERT_LIBRARIES\n";
    }
    for (const auto& path : plan.unloadedServices) {
        if (launchctlProgram) {
            out << "  run " << shown(*launchctlProgram) << " unload " << shown(path) << '\n';
        }
        out << "  delete " << shown(path) << '\n';
    }
    for (const auto& repair : plan.repairedPlists) {
        out << "  repair " << shown(repair.path) << ": remove " << shown(repair.removedKey) << '\n';
    }
    for (const auto& path : plan.deletedFiles) out << "  delete " << shown(path) << '\n';
    for (const auto& path : plan.refusedFiles) {
        out << "  keep " << shown(path) << ": a file of the operating system is never deleted\n";
    }
    if (plan.sweptCacheFolder) {
        out << "  delete the Launch Services caches below " << shown(*plan.sweptCacheFolder)
            << '\n';
    }
}

}  // namespace CommandLine::HumanReport
