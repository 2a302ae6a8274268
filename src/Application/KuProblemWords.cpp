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
            // What the quarantine store says comes in its own words.
            return words("its original could not be kept, so it was not changed: %1")
                .arg(QString::fromStdString(problem.subject));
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
            return words("%1; nothing was changed").arg(QString::fromStdString(problem.subject));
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
        case Kind::kNoRightsToChange:
            return words("no rights to change %1 (%2); nothing was changed")
                .arg(pathText(problem.place), systemText(problem.error));
    }
    return systemText(problem.error);
}

QString kuProblemText(const std::optional<Problem>& problem) {
    return problem ? kuProblemText(*problem) : QString();
}
