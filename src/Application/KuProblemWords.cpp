// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application/KuProblemWords.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>

using Platform::Problem;

namespace {

QString words(const char* text) { return QCoreApplication::translate("KuProblemWords", text); }

QString pathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The system's reasons a person meets most here; any other in the system's own words.
QString systemText(int error) {
    switch (error) {
        case 0:
            return words("unknown error");
        case EACCES:
            return words("Permission denied");
        case EPERM:
            return words("Operation not permitted");
        case ENOENT:
            return words("No such file or directory");
        case EROFS:
            return words("Read-only file system");
        case ELOOP:
            return words("Too many levels of symbolic links");
        case ENOTDIR:
            return words("Not a directory");
        case EISDIR:
            return words("Is a directory");
        case ENOTEMPTY:
            return words("Directory not empty");
        case EBUSY:
            return words("Device or resource busy");
        case ENOSPC:
            return words("No space left on device");
        case EIO:
            return words("Input/output error");
        case EXDEV:
            return words("Invalid cross-device link");
        case ENOMEM:
            return words("Cannot allocate memory");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString withSubject(const char* text, const Problem& problem) {
    return words(text).arg(pathText(problem.subject));
}

QString withPlace(const char* text, const Problem& problem) {
    return words(text).arg(pathText(problem.place));
}

QString withNumber(const char* text, const Problem& problem) {
    return words(text).arg(problem.number);
}

QString programEnded(const char* text, const Problem& problem) {
    return words(text).arg(pathText(problem.subject)).arg(problem.number);
}

QString programFailed(const char* text, const Problem& problem) {
    return words(text).arg(pathText(problem.subject), systemText(problem.error));
}

QString causeText(const Problem& problem);

// Bytes as whole MiB, rounded up as the command line rounds them.
qint64 mebibytes(std::int64_t bytes) {
    constexpr std::int64_t kMiB = 1024 * 1024;
    return bytes <= 0 ? 0 : (bytes + kMiB - 1) / kMiB;
}

}  // namespace

QString kuProblemText(const Problem& problem) {
    using Kind = Problem::Kind;
    switch (problem.kind) {
        case Kind::kSystemError:
            return systemText(problem.error);
        case Kind::kLink:
            return words("a link");
        case Kind::kForeignLink:
            return withSubject("%1 is a link that root did not make; it is not followed", problem);
        case Kind::kLinkLeadsOutside:
            return problem.subject.empty()
                       ? words("a link leads outside")
                       : words("%1 leads outside %2")
                             .arg(pathText(problem.subject), pathText(problem.place));
        case Kind::kOutsideFolder:
            return withPlace("it lies outside %1", problem);
        case Kind::kNamesFolderItself:
            return withPlace("it names %1 itself", problem);
        case Kind::kDotComponent:
            return withSubject("the path holds a \"%1\" component", problem);
        case Kind::kNotRegularFile:
            return words("not a regular file");
        case Kind::kChangedMeanwhile:
            return words("it changed while it was being replaced");
        case Kind::kChangedWhileRead:
            return words("it changed while being read");
        case Kind::kClaimedFolder:
            return words("it is a folder; a path read from a file never removes one");
        case Kind::kMountPoint:
            return words("it is a mount point; other file systems are not entered");
        case Kind::kOtherOwner:
            return withNumber("it belongs to user %1, not to the owner of the file that names it",
                              problem);
        case Kind::kImmutable:
            return withSubject("%1 is immutable", problem);
        case Kind::kAppendOnly:
            return withSubject("%1 is append-only", problem);
        case Kind::kTooLarge:
            return words("too large; not read");
        case Kind::kLargerThan:
            return withNumber("larger than %1 MiB; not read", problem);
        case Kind::kTooDeep:
            return withNumber("nested deeper than %1 levels; not read", problem);
        case Kind::kTooManyValues:
            return words("holds too many values to read safely; not read");
        case Kind::kTooLargeExpanded:
            return words("too large when expanded; not read");
        case Kind::kOutOfMemory:
            return words("not enough memory to read it; not read");
        case Kind::kNoLongerAList:
            return words("it can no longer be read as a property list");
        case Kind::kRepairTooLarge:
            return words("the repaired list would be too large to read back; the original is kept");
        case Kind::kRepairNotUtf8:
            return words("it holds text that is not UTF-8; rewriting it would change its meaning");
        case Kind::kProgramNotStarted:
            return programFailed("%1 could not be started: %2", problem);
        case Kind::kProgramNotWaited:
            return programFailed("%1 could not be waited for: %2", problem);
        case Kind::kProgramExited:
            return programEnded("%1 exited with status %2", problem);
        case Kind::kProgramSignalled:
            return programEnded("%1 was ended by signal %2", problem);
        case Kind::kProgramEndedOddly:
            return withSubject("%1 ended in an unknown way", problem);
        case Kind::kNoServiceManager:
            return words("this volume has no service manager");
        case Kind::kOperatingSystemFile:
            return words("a file of the operating system is never deleted");
        case Kind::kListKeptForProgram:
            return words(
                "kept so the next scan finds it again: the program it starts could not be removed");
        case Kind::kLibraryKeptForList:
            return withSubject("kept: %1 still injects it and could not be repaired", problem);
        case Kind::kOriginalNotKept:
            return words("its original could not be kept, so it was not changed: %1")
                .arg(causeText(problem));
        case Kind::kSweepOutside:
            return words("it leads outside the target; not swept");
        case Kind::kSweepPartly:
            return words("%1 of %2 cache entries could not be removed: %3")
                .arg(problem.number)
                .arg(problem.total)
                .arg(problem.causes.empty() ? systemText(0)
                                            : kuProblemText(problem.causes.front()));
        case Kind::kVolumeReadOnly:
            return words("the volume is mounted read-only");
        case Kind::kReadOnlyVolume:
            return withPlace("%1 is on a volume mounted read-only; nothing was changed", problem);
        case Kind::kQuarantineUnavailable:
            return words("%1; nothing was changed").arg(causeText(problem));
        case Kind::kNeedsRoot:
            return words("cleaning the running system needs root rights (run it with sudo)");
        case Kind::kAlreadyThere:
            return words("exists");
        case Kind::kChangedAfterRepair:
            return words("it changed after the repair; it is not overwritten");
        case Kind::kRepairGone:
            return words("it is gone; a repaired list is only put back over the repair");
        case Kind::kFolderNotRestored:
            return words("its folder was not restored");
        case Kind::kFolderGone:
            return words("its folder is gone");
        case Kind::kKeptCopyUnreadable:
            return words("its kept copy cannot be read: %1").arg(systemText(problem.error));
        case Kind::kKeptCopyDamaged:
            return words("its kept copy is damaged");
        case Kind::kLinkTargetNotKept:
            return words("its link target was not kept");
        case Kind::kStoreNotAbsolute:
            return withPlace("the quarantine store %1 is refused: it is not an absolute path",
                             problem);
        case Kind::kStoreFolderIsLink:
            return withPlace("the quarantine store is refused: %1 is a link", problem);
        case Kind::kStoreFolderOwner:
            return words("the quarantine store is refused: %1 belongs to user %2, not to root")
                .arg(pathText(problem.place), QString::number(problem.number));
        case Kind::kStoreFolderWritable:
            return withPlace("the quarantine store is refused: others may write to %1", problem);
        case Kind::kStoreUnreachable:
            return words("cannot open the quarantine store %1: %2")
                .arg(pathText(problem.place), systemText(problem.error));
        case Kind::kStoreEmpty:
            return withPlace("the quarantine store %1 holds no entry", problem);
        case Kind::kNoSuchEntry:
            return words("no entry %1 in %2")
                .arg(QString::fromStdString(problem.subject), pathText(problem.place));
        case Kind::kEntryUnreadable:
            return words("cannot read entry %1: %2")
                .arg(QString::fromStdString(problem.subject), systemText(problem.error));
        case Kind::kManifestRefused:
            return words("the manifest of %1 is refused: %2")
                .arg(QString::fromStdString(problem.subject), causeText(problem));
        case Kind::kManifestMalformed:
            return words("record %1 is malformed (\"%2\")")
                .arg(problem.number)
                .arg(QString::fromStdString(problem.subject));
        case Kind::kManifestUnknownVersion:
            return words("it is of an unknown version");
        case Kind::kManifestOtherEntry:
            return words("it names another entry");
        case Kind::kNotMadeByRoot:
            return problem.number == 0 ? words("its folder was not made by root")
                                       : words("its manifest was not made by root");
        case Kind::kChangedWhileKept:
            return words("it changed while it was being kept");
        case Kind::kNestedTooDeep:
            return withNumber("it is nested deeper than %1 levels", problem);
        case Kind::kOutsideTarget:
            return words("it lies outside the target's root and home folders");
        case Kind::kCopyFailed:
            return words("cannot copy it: %1").arg(systemText(problem.error));
        case Kind::kManifestUnwritable:
            return words("cannot write the manifest: %1").arg(systemText(problem.error));
        case Kind::kManifestFull:
            return withNumber("the entry's manifest would grow past %1 MiB", problem);
        case Kind::kStoreFull:
            return words("the quarantine store needs %1 MiB but has %2 MiB free")
                .arg(mebibytes(problem.number))
                .arg(mebibytes(problem.total));
        case Kind::kRemovedPartly:
            return words(
                       "removed only in part: %1 entries inside were deleted and are kept in "
                       "quarantine, the rest stayed: %2")
                .arg(problem.number)
                .arg(causeText(problem));
        case Kind::kInsideOtherMount:
            return withSubject("%1 is another file system; it would not be removed", problem);
        case Kind::kBaseNotPinned:
            return words("its entry does not say which folder the clean worked in");
        case Kind::kBaseChanged:
            return withPlace("%1 is no longer the folder the clean worked in", problem);
        case Kind::kNotInTarget:
            return words("it lies outside the target of its entry");
        case Kind::kSetIdBitsDropped:
            return words("its set-user-ID and set-group-ID bits are not restored");
        case Kind::kSocketNotRecreated:
            return words("a socket is not recreated");
        case Kind::kDeviceNotRecreated:
            return words("a device is not recreated");
        case Kind::kAttributeNotRestored:
            return words("its extended attribute %1 was not restored: %2")
                .arg(QString::fromStdString(problem.subject), systemText(problem.error));
        case Kind::kNotInEntry:
            return words("entry %1 holds no such path")
                .arg(QString::fromStdString(problem.subject));
        case Kind::kNoEntryHolds:
            return withPlace("no entry of %1 holds it", problem);
        case Kind::kEntryNotMarked:
            return words("the originals were put back, but the entry could not be marked: %1")
                .arg(causeText(problem));
        case Kind::kNotPurged:
            return words("cannot purge %1: %2")
                .arg(QString::fromStdString(problem.subject), causeText(problem));
        case Kind::kNoRightsToChange:
            return words("no rights to change %1 (%2); nothing was changed")
                .arg(pathText(problem.place), systemText(problem.error));
    }
    return systemText(problem.error);
}

QString kuProblemText(const std::optional<Problem>& problem) {
    return problem ? kuProblemText(*problem) : QString();
}

namespace {

QString causeText(const Problem& problem) {
    return problem.causes.empty() ? systemText(0) : kuProblemText(problem.causes.front());
}

}  // namespace
