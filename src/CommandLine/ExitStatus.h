#pragma once

#include "CommandLine/Reports.h"

namespace CommandLine {

// Exit statuses in the manner of virus scanners, so fleet scripts can branch on them. 126 and 127
// are never used: they belong to the privileged launcher.
enum ExitStatus : int {
    kExitClean = 0,  // scan: nothing found; clean: nothing remains
    kExitFound = 1,  // scan: threats found; clean: something remains or a removal failed
    kExitError = 2,  // usage or runtime error, or a scan that could not look everywhere
};

inline int exitStatusFor(Verdict verdict) {
    switch (verdict) {
        case Verdict::kClean:
            return kExitClean;
        case Verdict::kInfected:
            return kExitFound;
        case Verdict::kIncomplete:
            return kExitError;
    }
    return kExitError;
}

}  // namespace CommandLine
