// Standard input, output and error closed by the caller (`>&-`, `2>&-`):
// each is given the wrong end of a pipe of its own, so that it keeps failing
// as a closed one does (EBADF) while no file the program opens takes its
// number. Without this, a transcript or a report opened while descriptor 1
// is closed would become standard output and receive the screen, and one
// opened while descriptor 2 is closed would receive the error messages. A
// pipe, unlike /dev/null, is no file that an option could name: the report
// named /dev/null is not taken for the closed output.
#pragma once

namespace lifeexp {

// Called first in main, before anything is opened.
void holdClosedStandardDescriptors();

}  // namespace lifeexp
