// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Platform/Problem.h"

#include <cstring>

namespace Platform {

namespace {

std::string systemText(int error) { return error == 0 ? "unknown error" : std::strerror(error); }

std::string causeText(const Problem& problem) {
    return problem.causes.empty() ? systemText(0) : englishText(problem.causes.front());
}

// Bytes as whole MiB, rounded up so a need is never understated.
std::string mebibytes(std::int64_t bytes) {
    constexpr std::int64_t kMiB = 1024 * 1024;
    return std::to_string(bytes <= 0 ? 0 : (bytes + kMiB - 1) / kMiB);
}

}  // namespace

std::string englishText(const Problem& problem) {
    using Kind = Problem::Kind;
    const std::string number = std::to_string(problem.number);
    switch (problem.kind) {
        case Kind::kSystemError:
            return systemText(problem.error);
        case Kind::kLink:
            return "a link";
        case Kind::kForeignLink:
            return problem.subject + " is a link that root did not make; it is not followed";
        case Kind::kLinkLeadsOutside:
            return problem.subject.empty() ? "a link leads outside"
                                           : problem.subject + " leads outside " + problem.place;
        case Kind::kOutsideFolder:
            return "it lies outside " + problem.place;
        case Kind::kNamesFolderItself:
            return "it names " + problem.place + " itself";
        case Kind::kDotComponent:
            return "the path holds a \"" + problem.subject + "\" component";
        case Kind::kNotRegularFile:
            return "not a regular file";
        case Kind::kChangedMeanwhile:
            return "it changed while it was being replaced";
        case Kind::kClaimedFolder:
            return "it is a folder; a path read from a file never removes one";
        case Kind::kMountPoint:
            return "it is a mount point; other file systems are not entered";
        case Kind::kOtherOwner:
            return "it belongs to user " + number + ", not to the owner of the file that names it";
        case Kind::kImmutable:
            return problem.subject + " is immutable";
        case Kind::kAppendOnly:
            return problem.subject + " is append-only";
        case Kind::kTooLarge:
            return "too large; not read";
        case Kind::kLargerThan:
            return "larger than " + number + " MiB; not read";
        case Kind::kChangedWhileRead:
            return "it changed while being read";
        case Kind::kTooDeep:
            return "nested deeper than " + number + " levels; not read";
        case Kind::kTooManyValues:
            return "holds too many values to read safely; not read";
        case Kind::kTooLargeExpanded:
            return "too large when expanded; not read";
        case Kind::kOutOfMemory:
            return "not enough memory to read it; not read";
        case Kind::kNoLongerAList:
            return "it can no longer be read as a property list";
        case Kind::kRepairTooLarge:
            return "the repaired list would be too large to read back; the original is kept";
        case Kind::kRepairNotUtf8:
            return "it holds text that is not UTF-8; rewriting it would change its meaning";
        case Kind::kProgramNotStarted:
            return problem.subject + " could not be started: " + systemText(problem.error);
        case Kind::kProgramNotWaited:
            return problem.subject + " could not be waited for: " + systemText(problem.error);
        case Kind::kProgramExited:
            return problem.subject + " exited with status " + number;
        case Kind::kProgramSignalled:
            return problem.subject + " was ended by signal " + number;
        case Kind::kProgramEndedOddly:
            return problem.subject + " ended in an unknown way";
        case Kind::kNoServiceManager:
            return "this volume has no service manager";
        case Kind::kOperatingSystemFile:
            return "a file of the operating system is never deleted";
        case Kind::kListKeptForProgram:
            return "kept so the next scan finds it again: the program it starts could not be "
                   "removed";
        case Kind::kLibraryKeptForList:
            return "kept: " + problem.subject + " still injects it and could not be repaired";
        case Kind::kOriginalNotKept:
            return "its original could not be kept, so it was not changed: " + causeText(problem);
        case Kind::kSweepOutside:
            return "it leads outside the target; not swept";
        case Kind::kSweepPartly:
            return number + " of " + std::to_string(problem.total) +
                   " cache entries could not be removed: " + causeText(problem);
        case Kind::kVolumeReadOnly:
            return "the volume is mounted read-only";
        case Kind::kReadOnlyVolume:
            return problem.place + " is on a volume mounted read-only; nothing was changed";
        case Kind::kQuarantineUnavailable:
            return causeText(problem) + "; nothing was changed";
        case Kind::kNeedsRoot:
            return "cleaning the running system needs root rights (run it with sudo)";
        case Kind::kAlreadyThere:
            return "exists";
        case Kind::kChangedAfterRepair:
            return "it changed after the repair; it is not overwritten";
        case Kind::kRepairGone:
            return "it is gone; a repaired list is only put back over the repair";
        case Kind::kFolderNotRestored:
            return "its folder was not restored";
        case Kind::kFolderGone:
            return "its folder is gone";
        case Kind::kKeptCopyUnreadable:
            return "its kept copy cannot be read: " + systemText(problem.error);
        case Kind::kKeptCopyDamaged:
            return "its kept copy is damaged";
        case Kind::kLinkTargetNotKept:
            return "its link target was not kept";
        case Kind::kStoreNotAbsolute:
            return "the quarantine store " + problem.place +
                   " is refused: it is not an absolute path";
        case Kind::kStoreFolderIsLink:
            return "the quarantine store is refused: " + problem.place + " is a link";
        case Kind::kStoreFolderOwner:
            return "the quarantine store is refused: " + problem.place + " belongs to user " +
                   number + ", not to root";
        case Kind::kStoreFolderWritable:
            return "the quarantine store is refused: others may write to " + problem.place;
        case Kind::kStoreUnreachable:
            return "cannot open the quarantine store " + problem.place + ": " +
                   systemText(problem.error);
        case Kind::kStoreEmpty:
            return "the quarantine store " + problem.place + " holds no entry";
        case Kind::kNoSuchEntry:
            return "no entry " + problem.subject + " in " + problem.place;
        case Kind::kEntryUnreadable:
            return "cannot read entry " + problem.subject + ": " + systemText(problem.error);
        case Kind::kManifestRefused:
            return "the manifest of " + problem.subject + " is refused: " + causeText(problem);
        case Kind::kManifestMalformed:
            return "record " + number + " is malformed (\"" + problem.subject + "\")";
        case Kind::kManifestUnknownVersion:
            return "it is of an unknown version";
        case Kind::kManifestOtherEntry:
            return "it names another entry";
        case Kind::kNotMadeByRoot:
            return problem.number == 0 ? "its folder was not made by root"
                                       : "its manifest was not made by root";
        case Kind::kChangedWhileKept:
            return "it changed while it was being kept";
        case Kind::kNestedTooDeep:
            return "it is nested deeper than " + number + " levels";
        case Kind::kOutsideTarget:
            return "it lies outside the target's root and home folders";
        case Kind::kCopyFailed:
            return "cannot copy it: " + systemText(problem.error);
        case Kind::kManifestUnwritable:
            return "cannot write the manifest: " + systemText(problem.error);
        case Kind::kManifestFull:
            return "the entry's manifest would grow past " + number + " MiB";
        case Kind::kStoreFull:
            return "the quarantine store needs " + mebibytes(problem.number) + " MiB but has " +
                   mebibytes(problem.total) + " MiB free";
        case Kind::kRemovedPartly:
            return "removed only in part: " + number +
                   " entries inside were deleted and are kept in quarantine, the rest stayed: " +
                   causeText(problem);
        case Kind::kInsideOtherMount:
            return problem.subject + " is another file system; it would not be removed";
        case Kind::kBaseNotPinned:
            return "its entry does not say which folder the clean worked in";
        case Kind::kBaseChanged:
            return problem.place + " is no longer the folder the clean worked in";
        case Kind::kNotInTarget:
            return "it lies outside the target of its entry";
        case Kind::kSetIdBitsDropped:
            return "its set-user-ID and set-group-ID bits are not restored";
        case Kind::kSocketNotRecreated:
            return "a socket is not recreated";
        case Kind::kDeviceNotRecreated:
            return "a device is not recreated";
        case Kind::kAttributeNotRestored:
            return "its extended attribute " + problem.subject +
                   " was not restored: " + systemText(problem.error);
        case Kind::kNotInEntry:
            return "entry " + problem.subject + " holds no such path";
        case Kind::kNoEntryHolds:
            return "no entry of " + problem.place + " holds it";
        case Kind::kEntryNotMarked:
            return "the originals were put back, but the entry could not be marked: " +
                   causeText(problem);
        case Kind::kNotPurged:
            return "cannot purge " + problem.subject + ": " + causeText(problem);
        case Kind::kNoRightsToChange:
            return "no rights to change " + problem.place + " (" + systemText(problem.error) +
                   "); nothing was changed";
    }
    return systemText(problem.error);
}

std::string englishText(const std::optional<Problem>& problem) {
    return problem ? englishText(*problem) : std::string();
}

}  // namespace Platform
